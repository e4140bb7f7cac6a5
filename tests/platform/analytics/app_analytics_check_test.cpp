// The dependency check: completes later on a worker, never inside the call; an unusable data
// folder reports a failure; the reset joins a pending completion.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "platform/analytics/analytics_workers.h"
#include "platform/analytics/desktop_app_analytics.h"
#include "platform/analytics/scripted_app_analytics.h"
#include "tests/platform/analytics/analytics_files.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

struct Outcome {
  std::atomic<bool> done{false};
  DependencyStatus status = DependencyStatus::UnavailableOther;
  std::thread::id thread;
};

void Check(AppAnalytics& service, Outcome& outcome) {
  service.CheckAndFixDependenciesAsync([&outcome](DependencyStatus status) {
    outcome.status = status;
    outcome.thread = std::this_thread::get_id();
    outcome.done = true;
  });
}

TEST(AppAnalyticsCheckTest, DesktopCheckCompletesOnAWorker) {
  testing_support::TempDir dir;
  DesktopAppAnalytics service(testing_support::InFolder(dir.path()));
  Outcome outcome;
  Check(service, outcome);
  StopAnalyticsWorkers();
  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.status, DependencyStatus::Available);
  EXPECT_NE(outcome.thread, std::this_thread::get_id());
}

TEST(AppAnalyticsCheckTest, AnUnusableDataFolderFailsTheCheck) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  DesktopAppAnalytics service(testing_support::InFolder(dir.path() / "file"));
  Outcome outcome;
  Check(service, outcome);
  StopAnalyticsWorkers();
  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.status, DependencyStatus::UnavailableOther);
}

TEST(AppAnalyticsCheckTest, ScriptedCheckCompletesWhenAndWhereTheTestSays) {
  ScriptedAppAnalytics manual(ScriptedAppAnalytics::Completion::Manual, DependencyStatus::UnavailableMissing);
  Outcome outcome;
  Check(manual, outcome);
  EXPECT_FALSE(outcome.done);
  EXPECT_TRUE(manual.CompleteCheck());
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.status, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(manual.CompleteCheck()) << "once only";

  ScriptedAppAnalytics worker(ScriptedAppAnalytics::Completion::WorkerThread);
  Outcome late;
  Check(worker, late);
  StopAnalyticsWorkers();  // what every reset runs: no completion may land after it
  ASSERT_TRUE(late.done);
  EXPECT_NE(late.thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
