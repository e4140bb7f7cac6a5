// A writer process killed with SIGKILL keeps every value it reported flushed, and leaves a sound file,
// whether its store waits for the disk or not (a scratch store only hands its writes to the system).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/prefs/detail/sqlite_db.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/temp_folder.h"
#include "tests/support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBatch = 10;  // values per flush

std::string Key(int i) { return "key/" + std::to_string(i); }
// Long enough that one flush spans several pages, so a kill can land between page writes.
std::string Value(int i) {
  return "値" + std::to_string(i) + std::string(400 + i % 97, static_cast<char>('a' + i % 26));
}

void Report(int fd, char kind, int count) {
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%c %d\n", kind, count);
  if (write(fd, line, static_cast<size_t>(length)) != length) _exit(4);
}

// The child: batches of values, each followed by a "count" and a flush, told to the parent as
// "F n" (flushing n values) and "D n" (n values are durable). It only ever ends by being killed.
[[noreturn]] void RunWriter(const fs::path& folder, PreferenceStore::Durability durability, int fd) {
  PreferenceStore prefs;
  if (!prefs.Open(folder, durability)) _exit(2);
  for (int count = 0; count < 1'000'000;) {
    for (int i = 0; i < kBatch; ++i, ++count) prefs.SetString(Key(count), Value(count));
    prefs.SetString("count", std::to_string(count));
    Report(fd, 'F', count);
    if (!prefs.Flush()) _exit(3);
    Report(fd, 'D', count);
  }
  _exit(0);  // _exit, not exit: a forked child must not run the parent's destructors or leak report
}

bool ReadLine(int fd, std::string& pending, std::string& line) {
  for (;;) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    char chunk[256];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    pending.append(chunk, static_cast<size_t>(got));
  }
}

struct KillPoint {
  const char* name;
  char onReport;  // 'D': just after a flush returned, so the child is mid-set or mid-flush; 'F': as a flush starts
  int atCount;
  PreferenceStore::Durability durability = PreferenceStore::Durability::Durable;
};

class PrefsKillTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(PrefsKillTest, FlushedValuesSurviveSigkill) {
  test::TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    RunWriter(folder.path(), GetParam().durability, fds[1]);
  }
  close(fds[1]);

  int durable = 0;
  bool killed = false;
  std::string pending, line;
  while (!killed && ReadLine(fds[0], pending, line)) {
    const char kind = line[0];
    const int count = std::stoi(line.substr(2));
    if (kind == 'D') durable = count;
    if (kind == GetParam().onReport && count >= GetParam().atCount) killed = kill(child, SIGKILL) == 0;
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(killed) << "the writer stopped on its own, status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  const fs::path file = folder.path() / PreferenceStore::kFileName;
  {
    testing_support::LogCapture log;
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(folder.path()));
    EXPECT_EQ(log.CountErrors(), 0);
    const std::string countText = prefs.GetString("count");
    const int count = countText.empty() ? 0 : std::stoi(countText);
    EXPECT_GE(count, durable);
    for (int i = 0; i < count; ++i) ASSERT_EQ(prefs.GetString(Key(i)), Value(i)) << "key " << i;
    EXPECT_FALSE(prefs.HasKey(Key(count))) << "a flush must land whole or not at all";
  }
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
  detail::SqliteDb db(file);
  EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
}

void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

// With these values SQLite checkpoints the WAL into the main file about every 1100 values, inside the
// commit of the flush that crosses the mark: the last two points kill during one and after several.
INSTANTIATE_TEST_SUITE_P(KillPoints, PrefsKillTest,
                         ::testing::Values(KillPoint{"AtFirstFlush", 'F', 0}, KillPoint{"AfterFirstFlush", 'D', 10},
                                           KillPoint{"WhileFlushing", 'F', 200},
                                           KillPoint{"DuringFirstCheckpoint", 'F', 1160},
                                           KillPoint{"AfterCheckpoints", 'D', 5000},
                                           KillPoint{"ScratchWhileFlushing", 'F', 200, PreferenceStore::Durability::Scratch},
                                           KillPoint{"ScratchAfterCheckpoints", 'D', 5000,
                                                     PreferenceStore::Durability::Scratch}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
