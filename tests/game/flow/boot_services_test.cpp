// The outside services at start-up: app analytics with its boot event on readiness, the social
// SDK outside debug mode only, game analytics with its boot event.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "game/ads/app_analytics_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "platform/analytics/scripted_app_analytics.h"
#include "platform/analytics/scripted_game_event_analytics.h"
#include "platform/social/scripted_social.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using Lines = std::vector<std::string>;

struct Doubles {
  std::shared_ptr<platform::ScriptedGameEventAnalytics> game = std::make_shared<platform::ScriptedGameEventAnalytics>();
  std::shared_ptr<platform::ScriptedAppAnalytics> app = std::make_shared<platform::ScriptedAppAnalytics>();
  std::shared_ptr<platform::ScriptedSocial> social = std::make_shared<platform::ScriptedSocial>();
};

void Boot(testing_support::EngineHarness& h, Doubles& d) {
  RegisterGameComponents();
  InstallServices({d.game, d.app, d.social, nullptr});
  ASSERT_TRUE(h.LoadScene("Boot"));
  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 120));
}

TEST(BootServicesTest, EveryServiceStartsAndSendsItsBootEvent) {
  testing_support::EngineHarness h;
  testing_support::DebugModeScope off(false);
  Doubles d;
  Boot(h, d);
  EXPECT_EQ(d.game->Calls(),
            (Lines{"build|0|1.0", "build|1|1.0", "initialize", "dimension|Release", "impressions", "design|Boot"}));
  EXPECT_TRUE(d.app->Calls().empty()) << "the boot event waits for readiness";
  ASSERT_TRUE(d.app->CompleteCheck());
  EXPECT_EQ(d.app->Calls(), (Lines{"app_open", "Boot|Boot|Boot"}));
  EXPECT_EQ(d.social->Calls(), Lines{"initialize"});
  ASSERT_TRUE(d.social->CompleteInitialize());
  EXPECT_EQ(d.social->Calls(), (Lines{"initialize", "initialized", "activateApp"}));
  InstallServices({});
}

TEST(BootServicesTest, InDebugModeTheSocialSdkIsLeftAlone) {
  testing_support::EngineHarness h;
  testing_support::DebugModeScope on(true);
  Doubles d;
  Boot(h, d);
  EXPECT_TRUE(d.social->Calls().empty());
  EXPECT_TRUE(ProgressAnalyticsManager::IsInitialized());
  InstallServices({});
}

}  // namespace
}  // namespace Vorn
