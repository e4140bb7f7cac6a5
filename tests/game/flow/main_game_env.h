// The main game on the real content, booted headless with scriptable ads and analytics, and the
// touch helpers its tests share.
#pragma once

#include <memory>
#include <string>

#include "engine/core/find.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_network_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/sequence_manager.h"
#include "game/game_components.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_solution.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/analytics/scripted_game_event_analytics.h"
#include "tests/support/engine_harness.h"

namespace Vorn::main_game_test {

class MainGameEnv {
 public:
  explicit MainGameEnv(testing_support::HarnessOptions options = {}) : h(std::move(options)) {
    RegisterGameComponents();
    GameManager::Instance();
    ads = std::make_shared<platform::FakeAdNetwork>();
    AdNetworkManager::Instance().SetNetwork(ads);
    AdNetworkManager::Instance().Initialize();
    analytics = std::make_shared<platform::ScriptedGameEventAnalytics>();
    ProgressAnalyticsManager::SetService(analytics);
    ProgressAnalyticsManager::Initialize();
  }
  ~MainGameEnv() {
    ProgressAnalyticsManager::SetService(nullptr);
    AdNetworkManager::Instance().Reset();
  }

  static MainGameScene* Scene() { return engine::FindObjectOfType<MainGameScene>(); }
  static MainGameUiScene* Ui() { return MainGameUiScene::Instance(); }
  static UserSaveData& Save() { return GameManager::Instance().GetUserSaveData(); }

  /// Starts the scene change to the main game and waits for the title with the fade gone.
  bool Open() {
    SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
    return WaitForTitle(nullptr);
  }
  /// Waits until a main game scene other than `previous` is open on its title, the change done.
  bool WaitForTitle(const MainGameScene* previous, int maxFrames = 600) {
    return h.StepUntil(
        [previous] {
          MainGameScene* s = Scene();
          return s && s != previous && s->IsReady() && !SequenceManager::Instance().IsChanging() &&
                 MainGameModel::Instance().IsTitle();
        },
        maxFrames);
  }

  static glm::vec2 CenterOf(const engine::Component& c) {
    auto* rect = c.GetGameObject().GetComponent<engine::RectTransform>();
    const engine::UiRect& r = rect->ScreenRect();
    return (r.min + r.max) * 0.5f;
  }
  /// A frame for the layout of what just came on, then a finger down and up on the control.
  void Tap(const engine::Component* c) {
    ASSERT_NE(c, nullptr);
    h.Step();
    const glm::vec2 p = CenterOf(*c);
    h.TouchDown(0, p);
    h.Step();
    h.TouchUp(0, p);
    h.Step();
  }

  glm::vec2 ScreenOf(glm::vec3 world) const {
    return glm::vec2(Scene()->stageManager()->mainCamera()->WorldToScreenPoint(world));
  }
  engine::Transform* PinNamed(const std::string& name) const {
    for (PinController* p : Scene()->stageManager()->stageController()->pinList())
      if (p->GetGameObject().Name() == name) return &p->GetTransform();
    return nullptr;
  }
  /// Down on one pin, over to the other in `frames` moves; the finger stays down when `lift` is false.
  void DragRope(const engine::Transform& from, const engine::Transform& to, int frames = 12, bool lift = true) {
    const glm::vec2 a = ScreenOf(from.Position()), b = ScreenOf(to.Position());
    h.TouchDown(0, a);
    h.Step();
    for (int i = 1; i <= frames; ++i) {
      h.TouchMove(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
      h.Step();
    }
    if (!lift) return;
    h.TouchUp(0, b);
    h.Step(2);
  }
  /// Lays the stage's recorded ropes by touch.
  void LaySolution() {
    auto* solution = Scene()->stageManager()->stageController()->GetGameObject().GetComponent<StageSolution>();
    ASSERT_NE(solution, nullptr);
    for (const auto& [a, b] : solution->Ropes()) {
      engine::Transform* from = PinNamed(a);
      engine::Transform* to = PinNamed(b);
      ASSERT_TRUE(from && to) << a << " - " << b;
      DragRope(*from, *to);
    }
  }
  /// Title start, then the in-game start without ropes: the character falls.
  void StartAndLose() {
    Tap(Ui()->titleUi()->startButton());
    ASSERT_TRUE(MainGameModel::Instance().IsInGame());
    Tap(Ui()->inGameUi()->startButton());
    ASSERT_TRUE(h.StepUntil([] { return MainGameModel::Instance().IsFailure(); }, 900));
  }
  /// Waits for the result buttons (the delay, and the interstitial when one shows).
  bool WaitForButtons(const engine::Button* b) {
    if (!h.StepUntil([b] { return b->GetGameObject().IsActiveInHierarchy(); }, 400)) return false;
    h.Step();  // laid out
    return true;
  }
  bool AnalyticsHas(const std::string& line) const {
    for (const auto& c : analytics->Calls())
      if (c == line) return true;
    return false;
  }

  testing_support::EngineHarness h;
  std::shared_ptr<platform::FakeAdNetwork> ads;
  std::shared_ptr<platform::ScriptedGameEventAnalytics> analytics;
};

}  // namespace Vorn::main_game_test
