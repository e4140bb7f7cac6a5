// BootScene: the start-up order after the application root is ready.
#include "game/flow/boot_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/runtime/application.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "framework/core/basic_config.h"
#include "game/ads/ad_network_manager.h"
#include "game/ads/app_analytics_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_name.h"
#include "game/flow/sequence_manager.h"
#include "game/services/att_manager.h"
#include "game/services/game_services.h"
#include "game/stage/served_stages.h"

namespace Vorn {

void BootScene::Start() {
  GameManager& root = GameManager::Instance();
  // A weak handle: the boot scene may be gone by the time the root is ready.
  engine::Ref<BootScene> self = GetRef<BootScene>();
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

namespace {

// Nothing else can be shown without the first scene change (its scene or the fade overlay missing
// from content), so its failure ends the program rather than leaving it on a dark fade.
engine::task::Task<> OpenMainGame() {
  try {
    // Stages from an asset server, when the program was given one, before the first stage loads.
    co_await ServedStages::Prepare();
    co_await SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  } catch (const engine::task::OperationCanceled&) {
    throw;
  } catch (const std::exception& e) {
    engine::Application::Fail(std::string("The game cannot start: ") + e.what());
  }
}

}  // namespace

void BootScene::StartGame() {
  // Ads: the ad layer is initialised here and the bottom banner loaded, shown once it has loaded.
  AdNetworkManager::Instance().Initialize();
  AdNetworkManager::Instance().LoadBanner([] { AdNetworkManager::Instance().ShowBanner(); });

  // App analytics: its boot event goes when the service reports readiness, maybe on a worker.
  AppAnalyticsManager::Initialize([] { AppAnalyticsManager::SendBootEvent(); });

  // Social SDK: only outside debug mode, so trying things out does not count as app use.
  if (!KQ::BasicConfig::IsDebugModeActive()) {
    if (platform::Social* social = SocialService()) social->Initialize([social] { social->ActivateApp(); });
  }

  // Game analytics.
  ProgressAnalyticsManager::Initialize();
  ProgressAnalyticsManager::SendBootEvent();

  OpenMainGame().Forget();
}

void BootScene::RequireInBootScene() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene, engine::LoadSceneMode) {
    if (scene.Name() != ToString(SceneName::Boot)) return;
    for (engine::GameObject* go : scene.AllObjects())
      if (go->GetComponent<BootScene>()) return;
    engine::Application::Fail("The boot scene 'Boot' has no Vorn.BootScene component: the game cannot start");
  });
}

}  // namespace Vorn
