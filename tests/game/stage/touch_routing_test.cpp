// One owner per finger on the real in-game screen: a press on a UI button that lies over a pin is
// the button's and lays no rope, a press on the pin beside it does, and a full-screen cover or an
// immediate-mode GUI window takes the finger from both the UI and the stage.
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <memory>

#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;

constexpr int kWidth = 1334;
constexpr int kHeight = 750;

MainGameModel& Model() { return MainGameModel::Instance(); }

class TouchRoutingTest : public ::testing::Test {
 protected:
  // In game, with the reset button moved so that its centre lies on Pin1.
  void SetUp() override {
    ASSERT_TRUE(env.Open());
    env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
    ASSERT_TRUE(Model().IsWaitToAttachRope());
    reset = MainGameEnv::Ui()->inGameUi()->resetButton();
    ASSERT_NE(reset, nullptr);
    reset->OnClickedAsObservable().Subscribe([this](engine::rx::Unit) { ++resetClicks; }).AddTo(subscriptions);
    pin = env.PinNamed("Pin1");
    beside = env.PinNamed("Pin2");
    ASSERT_TRUE(pin && beside);
    auto* rect = reset->GetGameObject().GetComponent<engine::RectTransform>();
    auto* canvas = reset->GetGameObject().GetComponentInParent<engine::Canvas>();
    ASSERT_TRUE(rect && canvas);
    const glm::vec2 target = env.ScreenOf(pin->Position());
    for (int i = 0; i < 2; ++i) {  // a second pass corrects for a canvas placed under a scaled parent
      const glm::vec2 off = target - MainGameEnv::CenterOf(*reset);
      rect->SetAnchoredPosition(rect->AnchoredPosition() + off / canvas->ScaleFactor());
      env.h.Step();
    }
    ASSERT_LT(glm::distance(MainGameEnv::CenterOf(*reset), target), 2.0f) << "the button is not over the pin";
    ASSERT_TRUE(rect->ScreenRect().Contains(target));
    ASSERT_FALSE(rect->ScreenRect().Contains(env.ScreenOf(beside->Position()))) << "Pin2 is under the button too";
  }
  void TearDown() override { subscriptions.Dispose(); }

  // A finger down at `p` for a few frames, then lifted; whether a rope came out while it was down.
  bool PressStartsRope(glm::vec2 p) {
    env.h.TouchDown(0, p);
    env.h.Step(3);
    const bool attaching = Model().IsAttachingRope();
    env.h.TouchUp(0, p);
    env.h.Step(2);
    return attaching;
  }

  MainGameEnv env{{{}, kWidth, kHeight}};  // a render device, for the GUI case
  engine::Button* reset = nullptr;
  engine::Transform* pin = nullptr;
  engine::Transform* beside = nullptr;
  int resetClicks = 0;
  engine::rx::CompositeDisposable subscriptions;
};

TEST_F(TouchRoutingTest, APressOnAButtonOverAPinIsTheButtonsAndAPinBesideItStartsARope) {
  EXPECT_FALSE(PressStartsRope(env.ScreenOf(pin->Position()))) << "the press on the button started a rope";
  EXPECT_EQ(resetClicks, 1) << "the button under the finger was not clicked";
  EXPECT_TRUE(Model().IsWaitToAttachRope());

  EXPECT_TRUE(PressStartsRope(env.ScreenOf(beside->Position()))) << "a press on a free pin must start a rope";
  EXPECT_EQ(resetClicks, 1);
}

TEST_F(TouchRoutingTest, AFullScreenCoverTakesTheFingerFromTheUiAndTheStage) {
  engine::Input::SetCaptureAll(true);  // what a full-screen ad does while it shows
  EXPECT_FALSE(PressStartsRope(env.ScreenOf(pin->Position())));
  EXPECT_FALSE(PressStartsRope(env.ScreenOf(beside->Position())));
  EXPECT_EQ(resetClicks, 0) << "a button under the cover was clicked";
  engine::Input::SetCaptureAll(false);
  EXPECT_TRUE(PressStartsRope(env.ScreenOf(beside->Position()))) << "the stage's again once the cover is gone";
}

TEST_F(TouchRoutingTest, AGuiWindowTakesTheFingerFromTheUiAndTheStage) {
  // A window over both the button (on Pin1) and Pin2.
  const glm::vec2 a = env.ScreenOf(pin->Position()), b = env.ScreenOf(beside->Position());
  const float height = static_cast<float>(kHeight);
  const glm::vec2 lo = glm::min(a, b) - glm::vec2(40.0f), hi = glm::max(a, b) + glm::vec2(40.0f);
  engine::GuiHost host(*env.h.device());
  engine::rx::Disposable pass = engine::Gui::AddPass([&] {
    ImGui::SetNextWindowPos(ImVec2(lo.x, height - hi.y));
    ImGui::SetNextWindowSize(ImVec2(hi.x - lo.x, hi.y - lo.y));
    ImGui::Begin("Over the stage", nullptr, ImGuiWindowFlags_NoMove);
    ImGui::End();
  });
  env.h.Step(2);  // the first GUI frame lays the window out
  EXPECT_FALSE(PressStartsRope(a));
  EXPECT_FALSE(PressStartsRope(b));
  EXPECT_EQ(resetClicks, 0) << "a button under the GUI window was clicked";
  pass.Dispose();
}

}  // namespace
}  // namespace Vorn
