// Atomic writes and checked reads: links are never followed, caps hold, no temporary is left.
#include "engine/core/safe_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes files through the atomic writer and reads them back with a plain stream, then tries the
// capped reader on paths it must refuse. B and Text convert between strings and bytes so that
// contents compare directly. Everything happens inside a temporary folder owned by the test.
std::vector<std::uint8_t> B(const std::string& s) { return {s.begin(), s.end()}; }

std::string Text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SafeFile, WritesReplaceWholeThroughNoLinkAndLeaveNoTemporary) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "a" / "b.bin";
  // The test never makes the folder "a", so the first write has to create it. The second write
  // then covers replacing an existing file.
  ASSERT_TRUE(engine::WriteFileAtomically(file, B("first")));
  ASSERT_TRUE(engine::WriteFileAtomically(file, B("second")));
  EXPECT_EQ(Text(file), "second");

  // A link planted at the final name is replaced; what it pointed at stays as it was.
  const fs::path victim = dir.path() / "victim.txt";
  std::ofstream(victim) << "keep";
  const fs::path linked = dir.path() / "a" / "linked.bin";
  fs::create_symlink(victim, linked);
  ASSERT_TRUE(engine::WriteFileAtomically(linked, B("new")));
  EXPECT_EQ(Text(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(linked));
  EXPECT_EQ(Text(linked), "new");

  // Only b.bin and linked.bin should be there after three writes; a leftover temporary would raise
  // the count.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "a")) ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST(SafeFile, ReadsOnlyRegularFilesUnderTheCap) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "f.bin";
  std::ofstream(file) << "12345";
  fs::create_symlink(file, dir.path() / "link.bin");
  struct Case {
    const char* name;
    fs::path path;
    size_t cap;
    bool ok;
  };
  // The cap is inclusive: five bytes pass a cap of 5 and fail a cap of 4. The other refusals use a
  // cap of 100, so size cannot be their cause.
  for (const Case& c : {Case{"regular", file, 5, true}, Case{"over the cap", file, 4, false},
                        Case{"a link", dir.path() / "link.bin", 100, false}, Case{"a folder", dir.path(), 100, false},
                        Case{"missing", dir.path() / "none", 100, false}}) {
    SCOPED_TRACE(c.name);
    auto r = engine::ReadRegularFile(c.path, c.cap);
    EXPECT_EQ(r.IsOk(), c.ok) << r.ErrorText();
    if (r) {
      EXPECT_EQ(*r, B("12345"));
    }
  }
}

}  // namespace
