// A run killed with SIGKILL loses no event it had flushed, and the next run goes on cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/analytics/desktop_app_analytics.h"
#include "tests/platform/analytics/analytics_files.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(AnalyticsKillTest, FlushedEventsSurviveAKilledProcess) {
  testing_support::TempDir dir;
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    auto options = testing_support::InFolder(dir.path());
    options.syncInterval = std::chrono::milliseconds(10);
    DesktopAppAnalytics service(options);
    for (int i = 0; i < 100; ++i) service.LogEvent("flushed", "i", int32_t{i});
    const char ok = service.Flush(std::chrono::seconds(10)) ? 'y' : 'n';
    if (::write(pipeFds[1], &ok, 1) != 1) ::_exit(3);
    // Keep writing until the kill lands, likely in the middle of a line.
    for (int64_t i = 0;; ++i) service.LogEvent("unflushed", "i", i);
  }
  ::close(pipeFds[1]);
  char ok = 0;
  ASSERT_EQ(::read(pipeFds[0], &ok, 1), 1);
  ::close(pipeFds[0]);
  ::usleep(50 * 1000);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(ok, 'y');
  ASSERT_TRUE(WIFSIGNALED(status));

  const auto file = dir.path() / DesktopAppAnalytics::kFileName;
  auto lines = testing_support::ReadJsonLines(file);
  ASSERT_GE(lines.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(lines[i]["fields"]["name"], "flushed");
    EXPECT_EQ(lines[i]["fields"]["parameterValue"], i);
  }

  // The next run appends after whole lines only.
  {
    DesktopAppAnalytics next(testing_support::InFolder(dir.path()));
    next.LogEvent("next");
    ASSERT_TRUE(next.Flush(std::chrono::seconds(10)));
  }
  int torn = 0;
  lines = testing_support::ReadJsonLines(file, &torn);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(lines.back()["fields"]["name"], "next");
}

}  // namespace
}  // namespace platform
