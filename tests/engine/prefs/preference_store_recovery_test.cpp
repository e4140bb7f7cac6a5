// How the preferences store copes with a damaged file, and with a folder it cannot use at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using testing_support::LogCapture;

void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Leaves a real store of many keys whose second page (the table's root) is then overwritten.
void DamageAPage(const fs::path& folder) {
  {
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(folder));
    for (int i = 0; i < 500; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
  }
  // Closing checkpoints the WAL; without that the damage would land in a stale copy of the page.
  ASSERT_FALSE(fs::exists(folder / "prefs.sqlite3-wal"));
  WriteBytes(folder / PreferenceStore::kFileName, std::string(4096, '\xff'), 4096);
}

// Damage in a page that lies on the free list: reading every key never meets it, so only checking the
// file at open finds it (otherwise it would fail every flush that reuses the page).
void DamageAFreePage(const fs::path& folder) {
  {
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(folder));
    for (int i = 0; i < 500; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(prefs.Flush());
    prefs.DeleteAll();
  }
  ASSERT_FALSE(fs::exists(folder / "prefs.sqlite3-wal"));
  std::ifstream in(folder / PreferenceStore::kFileName, std::ios::binary);
  unsigned char header[100] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  const std::streamoff pageSize = header[16] << 8 | header[17];
  const std::streamoff firstTrunk = header[32] << 24 | header[33] << 16 | header[34] << 8 | header[35];
  ASSERT_GT(firstTrunk, 1) << "the free list should not be empty";
  WriteBytes(folder / PreferenceStore::kFileName, std::string(8, '\xff'), (firstTrunk - 1) * pageSize);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& folder)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class PrefsDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(PrefsDamageTest, MovesTheFileAsideAndStartsAfresh) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(GetParam().apply(folder.path()));
  const fs::path file = folder.path() / PreferenceStore::kFileName;
  const auto damagedSize = fs::file_size(file);
  {
    LogCapture log;
    PreferenceStore prefs;
    EXPECT_TRUE(prefs.Open(folder.path()));
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("prefs.sqlite3.corrupt", LogLevel::Error));
    // Regression: the line read "saved 0 values, lost an unknown number of that could not be read
    // into a new store".
    EXPECT_TRUE(log.Contains("0 values were copied into a new store and ", LogLevel::Error));
    EXPECT_FALSE(prefs.HasKey("key1"));
    prefs.SetString("after", "recovery");
    EXPECT_TRUE(prefs.Flush());
  }
  ASSERT_TRUE(fs::exists(file.string() + ".corrupt"));
  EXPECT_EQ(fs::file_size(file.string() + ".corrupt"), damagedSize) << "the broken file is kept as it was";

  LogCapture log;
  PreferenceStore reopened;
  EXPECT_TRUE(reopened.Open(folder.path()));
  EXPECT_EQ(log.CountErrors(), 0);
  EXPECT_EQ(reopened.GetString("after"), "recovery");
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const fs::path& folder) {
                                                    WriteBytes(folder / PreferenceStore::kFileName, std::string(3000, 'g'));
                                                  }},
                                           Damage{"HeaderOnly",
                                                  [](const fs::path& folder) {
                                                    WriteBytes(folder / PreferenceStore::kFileName,
                                                               std::string("SQLite format 3\0\x10\x00\x01\x01", 20) +
                                                                   std::string(200, '\x7f'));
                                                  }},
                                           Damage{"DamagedPage", DamageAPage},
                                           Damage{"DamagedFreePage", DamageAFreePage}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Unusable {
  const char* name;
  std::function<fs::path(const fs::path& temp)> make;  // returns the folder to open
};

void PrintTo(const Unusable& unusable, std::ostream* out) { *out << unusable.name; }

class PrefsUnusableTest : public ::testing::TestWithParam<Unusable> {};

TEST_P(PrefsUnusableTest, LogsAndKeepsWorkingInMemory) {
  TempFolder temp;
  const fs::path folder = GetParam().make(temp.path());
  LogCapture log;
  PreferenceStore prefs;
  EXPECT_FALSE(prefs.Open(folder));
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_TRUE(log.Contains("in memory", LogLevel::Error));

  prefs.SetString("k", "v");
  EXPECT_EQ(prefs.GetString("k"), "v");
  EXPECT_FALSE(prefs.Flush()) << "nothing was made durable";
  EXPECT_EQ(log.CountErrors(), 1) << "flushing an in-memory store is expected, not an error";
  EXPECT_FALSE(fs::exists(folder / "prefs.sqlite3.corrupt")) << "an unreachable file is not a damaged one";
}

INSTANTIATE_TEST_SUITE_P(Folders, PrefsUnusableTest,
                         ::testing::Values(Unusable{"FolderIsAFile",
                                                    [](const fs::path& temp) {
                                                      std::ofstream(temp / "file") << "x";
                                                      return temp / "file";
                                                    }},
                                           Unusable{"StoreIsAFolder",
                                                    [](const fs::path& temp) {
                                                      fs::create_directory(temp / PreferenceStore::kFileName);
                                                      return temp;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
