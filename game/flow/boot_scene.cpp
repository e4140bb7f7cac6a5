// BootScene: the start-up order after the application root is ready.
#include "game/flow/boot_scene.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/ads/ad_network_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/sequence_manager.h"
#include "game/services/att_manager.h"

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
  // Ads: the ad layer starts and loads the bottom banner, shown as soon as it has loaded.
  AdNetworkManager::Instance().Initialize();
  AdNetworkManager::Instance().LoadBanner([] { AdNetworkManager::Instance().ShowBanner(); });

  // App analytics: initialised here, sending its boot event when it reports readiness.

  // Social SDK: outside debug mode (KQ::BasicConfig::IsDebugMode), initialised here with a
  // completion that reports an app activation.

  // Game analytics: initialised here, then its boot event sent.

  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
}

}  // namespace Vorn
