// BootScene: the start-up order after the application root is ready.
#include "game/flow/boot_scene.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "framework/core/basic_config.h"
#include "game/ads/app_analytics_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/sequence_manager.h"
#include "game/services/att_manager.h"
#include "game/services/game_services.h"

namespace Vorn {

void BootScene::Start() {
  GameManager& root = GameManager::Instance();
  // A weak handle: the boot scene may be gone by the time the root is ready.
  engine::Ref<BootScene> self = ref<BootScene>();
  root.AddInitializedHandler([self] {
    if (BootScene* boot = self.Get()) boot->Initialize();
  });
}

void BootScene::Initialize() {
  ATTManager* consent = ATTManager::Instance();
  if (!consent) {
    // Without the hook there is no consent to wait for; staying on the boot screen would not help.
    engine::Log::Error("BootScene: no tracking-consent hook; starting without its step");
    StartGame();
    return;
  }
  // The continuation must not need this component: the answer may come after the scene is gone.
  consent->Initialize([] { StartGame(); });
}

void BootScene::StartGame() {
  // Ads: the ad layer is initialised here and the bottom banner loaded, shown once it has loaded.

  // App analytics: its boot event goes when the service reports readiness, maybe on a worker.
  AppAnalyticsManager::Initialize([] { AppAnalyticsManager::SendBootEvent(); });

  // Social SDK: only outside debug mode, so trying things out does not count as app use.
  if (!KQ::BasicConfig::IsDebugModeActive()) {
    if (platform::Social* social = SocialService()) social->Initialize([social] { social->ActivateApp(); });
  }

  // Game analytics.
  ProgressAnalyticsManager::Initialize();
  ProgressAnalyticsManager::SendBootEvent();

  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
}

}  // namespace Vorn
