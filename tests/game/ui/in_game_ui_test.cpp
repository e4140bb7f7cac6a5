// The in-game screen on the real content: the gauge, the floating label, the hint, the throttle
// and the two-finger gate.
#include "game/ui/in_game_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/text.h"
#include "game/stage/rope_controller.h"
#include "game/ui/expanding_rope_length_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;

MainGameModel& InGameModel() { return MainGameModel::Instance(); }

TEST(MetresLabelTest, OneDecimalAndTheLetterM) {
  const struct {
    float metres;
    const char* shown;
  } rows[] = {{20.0f, "20.0m"}, {12.34f, "12.3m"}, {0.05f, "0.1m"}, {0.0f, "0.0m"}, {-0.01f, "0.0m"}};
  for (const auto& row : rows) EXPECT_EQ(MetresLabel(row.metres), row.shown) << row.metres;
}

class InGameUiTest : public ::testing::Test {
 protected:
  void Enter() {
    ASSERT_TRUE(env.Open());
    env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
    ASSERT_TRUE(InGameModel().IsInGame());
    ui = MainGameEnv::Ui()->inGameUi();
    env.h.Step();
  }
  float LaneLength() const { return ui->ropeLengthBalloonLaneTr()->LocalRect().Size().x; }
  void ExpectGaugeShows(float rate) {
    EXPECT_NEAR(ui->ropeLengthGaugeImage()->FillAmount(), rate, 1e-4f);
    EXPECT_NEAR(ui->ropeLengthBalloonBaseTr()->AnchoredPosition().x, -LaneLength() * rate, 1e-2f);
    EXPECT_EQ(ui->ropeLengthText()->GetText(), MetresLabel(InGameModel().RopeRestLength()));
  }

  MainGameEnv env;
  InGameUi* ui = nullptr;
};

TEST_F(InGameUiTest, WithNothingLaidTheGaugeIsFullAndShowsTheWholeBudget) {
  Enter();
  EXPECT_GT(LaneLength(), 0.0f);
  EXPECT_EQ(ui->ropeLengthGaugeImage()->GetFillOrigin(), engine::FillOrigin::Right) << "the fill shrinks to the right";
  ExpectGaugeShows(1.0f);
  EXPECT_EQ(ui->ropeLengthText()->GetText(), MetresLabel(InGameModel().MaxRopeLength()));
  EXPECT_EQ(ui->levelText()->GetText(), "Level 1");
}

TEST_F(InGameUiTest, TheLabelRidesTheDraggedRopesEndAndTheGaugeFollowsTheRope) {
  Enter();
  engine::Transform* a = env.PinNamed("Pin1");
  engine::Transform* b = env.PinNamed("Pin2");
  ASSERT_TRUE(a && b);
  env.DragRope(*a, *b, 10, false);  // the finger stays down over pin B
  ExpandingRopeLengthUi* label = ui->ropeLengthUi();
  ASSERT_NE(label, nullptr) << "a dragged rope shows its label";
  RopeController* rope = env.Scene()->stageManager()->expandingRope();
  ASSERT_NE(rope, nullptr);
  env.h.Step();
  // Where the label must be: the handle through the stage camera to the screen, into the holder.
  auto* holder = label->GetTransform().Parent()->GetGameObject().GetComponent<engine::RectTransform>();
  const glm::vec2 screen = glm::vec2(env.Scene()->mainCamera()->WorldToScreenPoint(rope->HandleTr()->Position()));
  glm::vec2 local;
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*holder, screen, nullptr, &local));
  const glm::vec2 placed = label->GetGameObject().GetComponent<engine::RectTransform>()->AnchoredPosition();
  EXPECT_NEAR(placed.x, local.x, 1.0f);
  EXPECT_NEAR(placed.y, local.y + InGameUi::kLabelOffsetY, 1.0f);
  EXPECT_EQ(label->ropeLengthText()->GetText(), MetresLabel(InGameModel().RopeRestLength()));
  EXPECT_LT(InGameModel().RopeLengthRate(), 1.0f);
  ExpectGaugeShows(InGameModel().RopeLengthRate());

  env.h.TouchUp(0, env.ScreenOf(b->Position()));
  env.h.Step(2);
  EXPECT_EQ(ui->ropeLengthUi(), nullptr) << "the label goes with the drag";
  ASSERT_EQ(env.Scene()->stageManager()->tightenedRopeList().size(), 1u);
  ExpectGaugeShows(InGameModel().RopeLengthRate());
}

TEST_F(InGameUiTest, TheHintShowsOnlyOnStageOne) {
  env.Save().SetStageNo(2);
  Enter();
  ASSERT_NE(ui->tutorial(), nullptr);
  EXPECT_FALSE(ui->tutorial()->IsActiveSelf());
}

// Two taps on a button within 30 frames act once; a tap after that acts again.
TEST_F(InGameUiTest, ButtonsDropClicksForThirtyFramesAfterOne) {
  Enter();
  auto resets = [this] {
    return std::count(env.analytics->Calls().begin(), env.analytics->Calls().end(), "design|Reset:1");
  };
  env.Tap(ui->resetButton());  // frames: layout, down, up
  env.Tap(ui->resetButton());
  EXPECT_EQ(resets(), 1);
  env.h.Step(27);
  env.Tap(ui->resetButton());
  EXPECT_EQ(resets(), 2);
}

TEST_F(InGameUiTest, WhileTwoFingersTouchNoButtonReacts) {
  ASSERT_TRUE(env.Open());
  engine::Button* start = MainGameEnv::Ui()->titleUi()->startButton();
  env.h.Step();
  env.h.TouchDown(1, {40, 600});
  env.h.Step();
  env.h.TouchDown(0, MainGameEnv::CenterOf(*start));
  env.h.Step();
  EXPECT_FALSE(engine::EventSystem::IsEnabled());
  env.h.TouchUp(0, MainGameEnv::CenterOf(*start));
  env.h.Step(2);
  EXPECT_TRUE(InGameModel().IsTitle()) << "the start button reacted to a two-finger touch";
  env.h.TouchUp(1, {40, 600});
  env.h.Step();
  EXPECT_TRUE(engine::EventSystem::IsEnabled());
  env.Tap(start);
  EXPECT_TRUE(InGameModel().IsInGame());
}

}  // namespace
}  // namespace Vorn
