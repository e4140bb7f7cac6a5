// TransitionManager: the overlay from its template, what each fade shows, and fades that cannot play.
#include "game/flow/transition_manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/find.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_components.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using engine::task::Task;
using testing_support::EngineHarness;

class TransitionManagerTest : public ::testing::Test {
 protected:
  TransitionManagerTest() : h({.contentRoot = {}, .renderWidth = 320, .renderHeight = 180}) {
    RegisterGameComponents();
    h.LoadScene("MainGame");  // a camera whose sky the overlay covers
  }
  float CentreRed() { return h.device()->ReadPixel(160, 90).r; }

  EngineHarness h;
  const float overlayRed = engine::Color::FromHex("#2A3250")->r;
};

TEST_F(TransitionManagerTest, FadeOutCoversTheScreenAndFadeInUncoversIt) {
  h.Step();
  const float sceneRed = CentreRed();
  TransitionManager* manager = TransitionManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->GetGameObject().IsActiveSelf()) << "the overlay waits hidden";

  Task<> out = TransitionManager::FadeOut();
  EXPECT_TRUE(manager->GetGameObject().IsActiveSelf());
  h.Step(15);
  EXPECT_GT(std::abs(CentreRed() - sceneRed), 0.1f);
  EXPECT_GT(std::abs(CentreRed() - overlayRed), 0.1f) << "half way, the scene still shows through";
  EXPECT_FALSE(out.IsCompleted());
  ASSERT_TRUE(h.StepUntil([&] { return out.IsCompleted(); }, 30));
  EXPECT_TRUE(out.IsSucceeded());
  EXPECT_NEAR(CentreRed(), overlayRed, 0.02f) << "covered";

  Task<> in = TransitionManager::FadeIn();
  ASSERT_TRUE(h.StepUntil([&] { return in.IsCompleted(); }, 40));
  EXPECT_TRUE(in.IsSucceeded());
  EXPECT_FALSE(manager->GetGameObject().IsActiveSelf());
  h.Step();
  EXPECT_NEAR(CentreRed(), sceneRed, 0.02f) << "uncovered";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(TransitionManagerTest, TheOverlayIsOneObjectThatSurvivesSceneLoads) {
  TransitionManager* manager = TransitionManager::Instance();
  ASSERT_TRUE(h.LoadScene("MainGameUi"));
  EXPECT_EQ(TransitionManager::Instance(), manager);
  EXPECT_EQ(engine::FindObjectsOfType<TransitionManager>(true).size(), 1u);
}

TEST_F(TransitionManagerTest, FadeInWithNothingShowingSucceedsAtOnce) {
  Task<> in = TransitionManager::FadeIn();
  EXPECT_TRUE(in.IsSucceeded());
  EXPECT_FALSE(TransitionManager::Instance()->GetGameObject().IsActiveSelf());
}

// The wait on an overlay that stops being active ends without a value; the fade must still end.
TEST_F(TransitionManagerTest, AFadeWhoseOverlayIsHiddenMidWayEndsWithAWarning) {
  Task<> out = TransitionManager::FadeOut();
  h.Step(5);
  TransitionManager::Instance()->GetGameObject().SetActive(false);
  h.Step();
  EXPECT_TRUE(out.IsSucceeded());
  EXPECT_TRUE(h.log().Contains("stopped before FadeOut ended", engine::LogLevel::Warning));
}

TEST_F(TransitionManagerTest, FadeOutToASceneLoadsItAfterCovering) {
  Task<> change = TransitionManager::FadeOut(SceneName::MainGameUi);
  h.Step(20);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "MainGame") << "not before the screen is covered";
  ASSERT_TRUE(h.StepUntil([&] { return change.IsCompleted(); }, 30));
  EXPECT_TRUE(change.IsSucceeded());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "MainGameUi");
}

}  // namespace
}  // namespace Vorn

namespace Vorn {
namespace {

// The fade sits on the engine's topmost overlay: while it shows, no UI control can be pressed.
TEST_F(TransitionManagerTest, NoButtonCanBePressedWhileTheFadeShows) {
  engine::GameObject* canvasObject = engine::GameObject::Create("Menu");
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>()->SetSortingOrder(1000);
  engine::GameObject* buttonObject = engine::GameObject::Create("Button", &canvasObject->GetTransform());
  buttonObject->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
  buttonObject->AddComponent<engine::UiImage>();
  int clicks = 0;
  buttonObject->AddComponent<engine::Button>()->OnClickedAsObservable().Subscribe([&] { ++clicks; });
  auto tap = [&] {
    h.TouchDown(0, {160, 90});
    h.Step();
    h.TouchUp(0, {160, 90});
    h.Step();
  };
  tap();
  EXPECT_EQ(clicks, 1);
  Task<> out = TransitionManager::FadeOut();
  tap();
  ASSERT_TRUE(h.StepUntil([&] { return out.IsCompleted(); }, 40));
  tap();
  EXPECT_EQ(clicks, 1) << "the fade blocks touches";
  Task<> in = TransitionManager::FadeIn();
  ASSERT_TRUE(h.StepUntil([&] { return in.IsCompleted(); }, 40));
  tap();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Vorn
