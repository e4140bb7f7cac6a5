// App-analytics reports: nothing before the dependency check succeeds, the completion on a
// worker (flag, log, app-open, boot event), a failed check, a throwing app-open event, a late
// completion after the service changed, and the event forms.
#include "game/ads/app_analytics_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/debug/kq_debug.h"
#include "platform/analytics/scripted_app_analytics.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using Manager = AppAnalyticsManager;
using platform::DependencyStatus;
using platform::ScriptedAppAnalytics;
using Lines = std::vector<std::string>;

bool HasLog(const std::string& line) {
  const auto logs = KQ::KQDebug::basicLogObject().Logs();
  return std::find(logs.begin(), logs.end(), line) != logs.end();
}

class AppAnalyticsManagerTest : public ::testing::Test {
 protected:
  ~AppAnalyticsManagerTest() override { Manager::SetService(nullptr); }
  std::shared_ptr<ScriptedAppAnalytics> Install(
      ScriptedAppAnalytics::Completion completion = ScriptedAppAnalytics::Completion::Manual,
      DependencyStatus status = DependencyStatus::Available) {
    auto service = std::make_shared<ScriptedAppAnalytics>(completion, status);
    Manager::SetService(service);
    return service;
  }
  testing_support::EngineHarness h;
  testing_support::DebugModeScope debug{true};
};

TEST_F(AppAnalyticsManagerTest, NothingIsSentBeforeTheCheckSucceeds) {
  auto service = Install();
  int ready = 0;
  Manager::Initialize([&] { ++ready; });
  Manager::SendGameWinEvent();
  Manager::SendBootEvent();
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_TRUE(service->Calls().empty());
  ASSERT_TRUE(service->CompleteCheck());
  EXPECT_TRUE(Manager::IsInitialized());
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(service->Calls(), Lines{"app_open"});
  EXPECT_TRUE(HasLog("AppAnalytics is initialized"));
}

TEST_F(AppAnalyticsManagerTest, BootOrderOnAWorkerSendsAppOpenThenBootBetweenTwoLogLines) {
  auto service = Install(ScriptedAppAnalytics::Completion::WorkerThread);
  Manager::Initialize([] { Manager::SendBootEvent(); });
  service->WaitForCheck();
  EXPECT_TRUE(Manager::IsInitialized());
  EXPECT_EQ(service->Calls(), (Lines{"app_open", "Boot|Boot|Boot"}));
  const auto logs = KQ::KQDebug::basicLogObject().Logs();
  const Lines expected = {"AppAnalytics is initialized", "●AppAnalytics　Boot送信前", "●AppAnalytics　Boot送信後"};
  EXPECT_EQ(Lines(logs.begin(), logs.end()), expected);
}

TEST_F(AppAnalyticsManagerTest, AFailedCheckLeavesTheServiceOffAndCallsOnError) {
  auto service = Install(ScriptedAppAnalytics::Completion::Manual, DependencyStatus::UnavailableMissing);
  int ready = 0, errors = 0;
  Manager::Initialize([&] { ++ready; }, [&] { ++errors; });
  service->CompleteCheck();
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(HasLog("<color=red>AppAnalytics failed to initialize: UnavailableMissing</color>"));
  Manager::SendScoreEvent(3);
  EXPECT_TRUE(service->Calls().empty());
}

TEST_F(AppAnalyticsManagerTest, AThrowingAppOpenIsLoggedAndTheStartGoesOn) {
  auto service = Install();
  service->ThrowOnEvent("app_open");
  int ready = 0;
  Manager::Initialize([&] { ++ready; });
  EXPECT_NO_THROW(service->CompleteCheck());
  EXPECT_TRUE(Manager::IsInitialized());
  EXPECT_EQ(ready, 1);
  const auto logs = KQ::KQDebug::basicLogObject().Logs();
  ASSERT_GE(logs.size(), 2u);
  EXPECT_EQ(logs[logs.size() - 2], "<color=red>AppAnalytics: the event app_open failed</color>");
  EXPECT_EQ(logs.back(), "<color=red>std::runtime_error: scripted app-analytics failure: app_open</color>");
}

TEST_F(AppAnalyticsManagerTest, ACheckOfAReplacedServiceIsIgnored) {
  auto first = Install();
  int ready = 0;
  Manager::Initialize([&] { ++ready; });
  auto second = Install();
  first->CompleteCheck();
  EXPECT_FALSE(Manager::IsInitialized());
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(first->Calls().empty());
  EXPECT_TRUE(second->Calls().empty());
}

TEST_F(AppAnalyticsManagerTest, EventFormsAndTheGuard) {
  auto service = Install();
  Manager::Initialize();
  service->CompleteCheck();
  Manager::SendGameWinEvent();
  Manager::SendGameLoseEvent();
  Manager::SendScoreEvent(42);
  Manager::SendResultButtonEvent();
  Manager::SendStringEvent(Manager::EventCategory::ResultScene, Manager::ParameterNameType::WinStreak, "x");
  Manager::SendLongEvent(Manager::EventCategory::GameScene, Manager::ParameterNameType::WinStreak, int64_t{1} << 40);
  Manager::SendDoubleEvent(Manager::EventCategory::GameScene, Manager::ParameterNameType::Score, 2.5);
  Manager::SendValueTypeEvent(Manager::EventCategory::ResultScene, Manager::ParameterNameType::ClickButton,
                              Manager::ParameterValueType::Title);
  EXPECT_EQ(service->Calls(),
            (Lines{"app_open", "GameScene|Result|Win", "GameScene|Result|Lose", "GameScene|Score|42",
                   "ResultScene|ClickButton|Next", "ResultScene|WinStreak|x", "GameScene|WinStreak|1099511627776L",
                   "GameScene|Score|2.5d", "ResultScene|ClickButton|Title"}));
  service->ThrowOnEvent("GameScene");
  EXPECT_NO_THROW(Manager::SendGameWinEvent());
  EXPECT_TRUE(h.log().Contains("App analytics: a call failed", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Vorn
