// Game-analytics reports: event forms, the start order, what is dropped before the start, the
// interstitial interval from remote configuration, and the guard around a throwing service.
#include "game/ads/progress_analytics_manager.h"

#include <gtest/gtest.h>

#include "framework/debug/kq_debug.h"
#include "platform/analytics/scripted_game_event_analytics.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using platform::AdAction;
using platform::AdType;
using platform::ProgressionStatus;
using Data = ProgressAnalyticsEventData;
using Lines = std::vector<std::string>;

class ProgressAnalyticsManagerTest : public ::testing::Test {
 protected:
  ProgressAnalyticsManagerTest() : service(std::make_shared<platform::ScriptedGameEventAnalytics>()) {
    ProgressAnalyticsManager::SetService(service);
  }
  ~ProgressAnalyticsManagerTest() override { ProgressAnalyticsManager::SetService(nullptr); }
  void Start() {
    ProgressAnalyticsManager::Initialize();
    service->ClearCalls();
  }
  testing_support::EngineHarness h;
  std::shared_ptr<platform::ScriptedGameEventAnalytics> service;
};

TEST_F(ProgressAnalyticsManagerTest, InitializeRunsItsStepsInOrder) {
  EXPECT_FALSE(ProgressAnalyticsManager::IsInitialized());
  ProgressAnalyticsManager::Initialize();
  EXPECT_TRUE(ProgressAnalyticsManager::IsInitialized());
  EXPECT_EQ(service->Calls(), (Lines{"build|0|1.0", "build|1|1.0", "initialize", "dimension|Release", "impressions"}));
  ProgressAnalyticsManager::SendBootEvent();
  EXPECT_EQ(service->Calls().back(), "design|Boot");
}

TEST_F(ProgressAnalyticsManagerTest, EventForms) {
  Start();
  struct Case {
    const Data& data;
    std::optional<std::string> param;
    const char* sent;
  };
  const Data twoParts(ProgressionStatus::Complete, {"World", "3"});
  const Data empty(std::vector<std::string>{});
  for (const Case& c : std::vector<Case>{
           {Data::Reset(), "7", "design|Reset:7"},
           {Data::Reset(), std::nullopt, "design|Reset"},
           {Data::Skip(), "12", "design|Skip:12"},
           {empty, "x", "design|:x"},
           {Data::StageStart(), "12", "progression|Start|Stage|12"},
           {Data::StageStart(), std::nullopt, "progression|Start|Stage"},
           {Data::StageClear(), "4", "progression|Complete|Stage|4"},
           {Data::StageFailed(), "4", "progression|Fail|Stage|4"},
           {twoParts, "9", "progression|Complete|World|3|9"},
       }) {
    service->ClearCalls();
    ProgressAnalyticsManager::SendEvent(c.data, c.param);
    EXPECT_EQ(service->Calls(), Lines{c.sent}) << c.sent;
  }
  service->ClearCalls();
  ProgressAnalyticsManager::SendEvent(Data::StageStart(), 12);
  EXPECT_EQ(service->Calls(), Lines{"progression|Start|Stage|12"}) << "the int form, no third part";
  EXPECT_EQ(Data::Reset().Status(), ProgressionStatus::Undefined);
  EXPECT_EQ(Data(std::vector<std::string>{"a", "b"}).Value(), "a:b");
}

TEST_F(ProgressAnalyticsManagerTest, ThreePartsAndUnknownStatusesAreRefused) {
  Start();
  ProgressAnalyticsManager::SendEvent(Data(ProgressionStatus::Start, {"a", "b", "c"}), "1");
  EXPECT_TRUE(h.log().Contains("Progress Count is over!", engine::LogLevel::Error));
  ProgressAnalyticsManager::SendEvent(Data(static_cast<ProgressionStatus>(7), {"a"}), "1");
  EXPECT_TRUE(h.log().Contains("Unknown ProgressionStatus:7", engine::LogLevel::Error));
  EXPECT_TRUE(service->Calls().empty());
}

TEST_F(ProgressAnalyticsManagerTest, BeforeTheStartDesignAndProgressionAreDroppedAdEventsPassOn) {
  ProgressAnalyticsManager::SendDesignEvent("early");
  ProgressAnalyticsManager::SendEvent(Data::StageStart(), 1);
  ProgressAnalyticsManager::SetDimension("x");
  ProgressAnalyticsManager::NewAdEvent(AdAction::Show, AdType::Interstitial);
  EXPECT_EQ(service->Calls(), Lines{"ad|Show|Interstitial|none|DefaultPlacement"}) << "no ad network installed";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(ProgressAnalyticsManagerTest, AdEventsAreNamedInTheEngineLogOnlyInDebugMode) {
  {
    testing_support::DebugModeScope off(false);
    ProgressAnalyticsManager::NewAdEvent(AdAction::Loaded, AdType::Banner);
    EXPECT_FALSE(h.log().Contains("Loaded Banner"));
  }
  testing_support::DebugModeScope on(true);
  ProgressAnalyticsManager::NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo);
  EXPECT_TRUE(h.log().Contains("RewardReceived RewardedVideo"));
}

TEST_F(ProgressAnalyticsManagerTest, AdIntervalComesFromTheRemoteConfigurationWithTheFallback) {
  Start();
  EXPECT_EQ(ProgressAnalyticsManager::InterstitialIntervalSeconds(), 60);
  struct Case {
    const char* text;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{"90", 90},
                                         {"abc", 60},
                                         {" 45 ", 45},
                                         {"-5", -5},
                                         {"12x", 60},
                                         {"", 60},
                                         {"99999999999", 60},
                                         {"+30", 30}}) {
    service->DeliverRemoteConfig({{"AdInterval", c.text}});
    EXPECT_EQ(ProgressAnalyticsManager::InterstitialIntervalSeconds(), c.expected) << "'" << c.text << "'";
  }
  service->DeliverRemoteConfig({{"Other", "1"}});
  EXPECT_EQ(ProgressAnalyticsManager::InterstitialIntervalSeconds(), 60) << "a missing key reads the default";
  service->DeliverRemoteConfig({{"AdInterval", "90"}});
  service->DeliverRemoteConfig({{"AdInterval", "30"}}, false);
  EXPECT_EQ(ProgressAnalyticsManager::InterstitialIntervalSeconds(), 90) << "not ready: nothing read";
}

TEST_F(ProgressAnalyticsManagerTest, AThrowingServiceIsCaughtAndLoggedAndTheCallerGoesOn) {
  testing_support::DebugModeScope on(true);
  service->throwOnSend = true;
  EXPECT_NO_THROW(ProgressAnalyticsManager::Initialize());
  EXPECT_TRUE(ProgressAnalyticsManager::IsInitialized());
  EXPECT_NO_THROW(ProgressAnalyticsManager::SendEvent(Data::Reset(), "1"));
  EXPECT_NO_THROW(ProgressAnalyticsManager::NewAdEvent(AdAction::Clicked, AdType::Banner));
  const auto logs = KQ::KQDebug::basicLogObject().Logs();
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back(), "<color=red>std::runtime_error: scripted game-analytics failure</color>");
  int engineErrors = 0;
  for (const auto& line : h.log().lines())
    if (line.text.find("Game analytics: a call failed") != std::string::npos) ++engineErrors;
  EXPECT_EQ(engineErrors, 1) << "once per run in the engine log";
}

TEST_F(ProgressAnalyticsManagerTest, WithoutAServiceEverythingIsANoOp) {
  ProgressAnalyticsManager::SetService(nullptr);
  ProgressAnalyticsManager::Initialize();
  ProgressAnalyticsManager::SendBootEvent();
  ProgressAnalyticsManager::NewAdEvent(AdAction::Show, AdType::Interstitial);
  EXPECT_FALSE(ProgressAnalyticsManager::IsInitialized());
  EXPECT_TRUE(h.log().Contains("no service is installed", engine::LogLevel::Warning));
}

}  // namespace
}  // namespace Vorn
