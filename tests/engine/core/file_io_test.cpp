// Input files that are not plain files, and output paths with a symlink planted in the way.
#include "engine/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Regression: /dev/zero read until memory ran out, /dev/urandom for ever, a FIFO blocked.
TEST(FileIoTest, OnlyRegularFilesUnderTheCapAreRead) {
  testing_support::TempDir dir;
  const fs::path fifo = dir.path() / "fifo", big = dir.path() / "big", file = dir.path() / "ok";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(big) << std::string(2000, 'x');
  std::ofstream(file) << "hello";
  fs::create_symlink(file, dir.path() / "link");
  const struct {
    fs::path path;
    const char* why;  // nullptr: read
  } rows[] = {{"/dev/zero", "a device"},      {"/dev/urandom", "a device"},        {fifo, "a FIFO"},
              {dir.path(), "a folder"},       {big, "larger than 1000 bytes"},     {dir.path() / "none", "cannot"},
              {file, nullptr},                {dir.path() / "link", nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    const Result<std::string> r = ReadInputFile(row.path, 1000);
    if (!row.why) {
      ASSERT_TRUE(r) << r.ErrorText();
      EXPECT_EQ(*r, "hello");
    } else {
      ASSERT_FALSE(r);
      EXPECT_NE(r.ErrorText().find(row.why), std::string::npos) << r.ErrorText();
      EXPECT_NE(r.ErrorText().find(row.path.string()), std::string::npos) << r.ErrorText();
    }
  }
}

// Regression: a symlink planted at "<file>.tmp" was followed, and the file outside overwritten.
TEST(FileIoTest, AWriteFollowsNoPlantedSymlink) {
  testing_support::TempDir dir;
  const fs::path outside = dir.path() / "outside", file = dir.path() / "Stage.json";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, file.string() + ".tmp");
  ASSERT_TRUE(WriteFileSafely(file, "new"));
  EXPECT_EQ(Slurp(file), "new");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Slurp(outside), "keep");
  // Over an existing file too, and nothing but the file and the planted link is left.
  ASSERT_TRUE(WriteFileSafely(file, "newer"));
  EXPECT_EQ(Slurp(file), "newer");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(FileIoTest, AFinalPathThatIsASymlinkOrInAMissingFolderIsRefusedAndNothingIsMade) {
  testing_support::TempDir dir;
  const fs::path outside = dir.path() / "outside", link = dir.path() / "link.json";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, link);
  const Result<void> viaLink = WriteFileSafely(link, "new");
  ASSERT_FALSE(viaLink);
  EXPECT_NE(viaLink.ErrorText().find("symbolic link"), std::string::npos) << viaLink.ErrorText();
  EXPECT_EQ(Slurp(outside), "keep");
  const Result<void> missing = WriteFileSafely(dir.path() / "gone" / "x.png", "new");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.ErrorText().find("does not exist"), std::string::npos) << missing.ErrorText();
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
  EXPECT_FALSE(WriteFileSafely(dir.path(), "new")) << "a folder is not replaced";
}

}  // namespace
}  // namespace engine
