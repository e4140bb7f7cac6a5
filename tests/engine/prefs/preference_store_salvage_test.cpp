// What the preferences store keeps from a damaged, emptied or read-only file, and how it says so.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using testing_support::LogCapture;

std::string PaddedKey(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "key%04d", i);
  return buf;
}

void Fill(const fs::path& folder, int count) {
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder));
  for (int i = 0; i < count; ++i) prefs.SetString(PaddedKey(i), std::string(100, 'v') + std::to_string(i));
}

void Overwrite(const fs::path& file, std::streamoff at, size_t bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(at);
  const std::string junk(bytes, '\xff');
  out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Regression: a store cut to 0 bytes reset the saved progress without a word.
TEST(PrefsSalvageTest, AFileCutToZeroBytesIsLoggedAsALoss) {
  TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(Fill(folder.path(), 3));
  fs::resize_file(folder.path() / PreferenceStore::kFileName, 0);
  LogCapture log;
  PreferenceStore prefs;
  EXPECT_TRUE(prefs.Open(folder.path()));
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_TRUE(log.Contains("0 bytes", LogLevel::Error));
  EXPECT_TRUE(log.Contains("lost", LogLevel::Error));
  prefs.SetString("again", "1");
  EXPECT_TRUE(prefs.Flush());
}

TEST(PrefsSalvageTest, ANewStoreIsNeverSeenHalfMade) {
  TempFolder folder;
  LogCapture log;
  {
    PreferenceStore prefs;
    EXPECT_TRUE(prefs.Open(folder.path()));
    EXPECT_GT(fs::file_size(folder.path() / PreferenceStore::kFileName), 0u) << "an empty file would read as a loss";
  }
  PreferenceStore again;
  EXPECT_TRUE(again.Open(folder.path()));
  EXPECT_EQ(log.CountErrors(), 0);
  for (auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();
}

// Regression: one damaged page lost every value, readable or not.
TEST(PrefsSalvageTest, ADamagedPageCostsOnlyTheValuesStoredInIt) {
  TempFolder folder;
  const int count = 600;
  ASSERT_NO_FATAL_FAILURE(Fill(folder.path(), count));
  const fs::path file = folder.path() / PreferenceStore::kFileName;
  const auto pages = static_cast<std::streamoff>(fs::file_size(file) / 4096);
  ASSERT_GT(pages, 10);
  // A leaf in the middle of the table (page 2 is its root, which would lose the whole table).
  Overwrite(file, (pages / 2) * 4096, 4096);

  LogCapture log;
  PreferenceStore prefs;
  EXPECT_TRUE(prefs.Open(folder.path()));
  EXPECT_EQ(log.CountErrors(), 1) << "one damage, one line";
  EXPECT_TRUE(log.Contains("were copied into a new store", LogLevel::Error));
  EXPECT_TRUE(log.Contains("lost", LogLevel::Error));
  EXPECT_TRUE(log.Contains("prefs.sqlite3.corrupt", LogLevel::Error));
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (prefs.HasKey(PaddedKey(i))) {
      ++kept;
      EXPECT_EQ(prefs.GetString(PaddedKey(i)), std::string(100, 'v') + std::to_string(i));
    }
  EXPECT_TRUE(prefs.HasKey(PaddedKey(0))) << "rows before the damage";
  EXPECT_TRUE(prefs.HasKey(PaddedKey(count - 1))) << "rows after the damage";
  EXPECT_GT(kept, count / 2);
  EXPECT_LT(kept, count);
  prefs.Close();

  // The salvaged values are on disk in a store of their own.
  LogCapture quiet;
  PreferenceStore reopened;
  EXPECT_TRUE(reopened.Open(folder.path()));
  EXPECT_EQ(quiet.CountErrors(), 0);
  EXPECT_TRUE(reopened.HasKey(PaddedKey(count - 1)));
  EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
}

// A failure that repeats at every flush is one failure.
TEST(PrefsSalvageTest, ARepeatingSaveFailureIsLoggedOnceUntilASaveWorks) {
  TempFolder folder;
  LogCapture log;
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder.path()));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / PreferenceStore::kFileName).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 0; i < 3; ++i) {
    prefs.SetString("k", std::to_string(i));
    EXPECT_FALSE(prefs.Flush());
  }
  EXPECT_EQ(log.CountErrors(), 1);
  const Result<void> quiet = prefs.FlushQuietly();
  EXPECT_FALSE(quiet);
  EXPECT_NE(quiet.ErrorText().find("prefs.sqlite3"), std::string::npos) << quiet.ErrorText();
  EXPECT_EQ(log.CountErrors(), 1) << "a caller that takes the reason logs it itself";
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(prefs.Flush());
}

// Runs body in a child process as a user for whom file permissions hold (root ignores them);
// returns the child's exit code (0 = every check held).
int AsOrdinaryUser(const fs::path& folder, const std::function<int()>& body) {
  const uid_t nobody = 65534;
  if (geteuid() == 0 && chown(folder.c_str(), nobody, nobody) != 0) return 100;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(101);
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

bool Companions(const fs::path& folder) {
  for (const char* s : {"-wal", "-shm", "-journal"})
    if (fs::exists(folder / (std::string(PreferenceStore::kFileName) + s))) return true;
  return false;
}

// Regression: a read-only store left read-only -shm/-wal files behind that kept every later run
// from saving, and the message named the wrong file.
TEST(PrefsSalvageTest, AReadOnlyStoreIsReadLeavesNothingBehindAndSavesOnceWritable) {
  TempFolder folder;
  const fs::path dir = folder.path() / "data";  // made by the child, so it owns it
  const int code = AsOrdinaryUser(folder.path(), [&] {
    LogCapture log;
    {
      PreferenceStore prefs;
      if (!prefs.Open(dir)) return 1;
      prefs.SetString("progress", "7");
    }
    const fs::path file = dir / PreferenceStore::kFileName;
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
      PreferenceStore prefs;
      if (prefs.Open(dir)) return 2;
      if (prefs.GetString("progress") != "7") return 3;
      if (log.CountErrors() != 1 || !log.Contains("read-only", LogLevel::Error)) return 4;
    }
    if (Companions(dir)) return 5;
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    {
      PreferenceStore prefs;
      if (!prefs.Open(dir)) return 6;
      prefs.SetString("progress", "8");
      if (!prefs.Flush()) return 7;
    }
    // Companions an earlier run left read-only are SQLite's working files: made writable again.
    std::ofstream(dir / (std::string(PreferenceStore::kFileName) + "-shm")) << "";
    fs::permissions(dir / (std::string(PreferenceStore::kFileName) + "-shm"), fs::perms::owner_read);
    {
      PreferenceStore prefs;
      if (!prefs.Open(dir)) return 8;
      prefs.SetString("progress", "9");
      if (!prefs.Flush()) return 9;
    }
    PreferenceStore prefs;
    if (!prefs.Open(dir) || prefs.GetString("progress") != "9") return 10;
    return 0;
  });
  EXPECT_EQ(code, 0) << "the check that failed, counted from the top of the body";
}

}  // namespace
}  // namespace engine
