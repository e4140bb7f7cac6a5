// DragUI in the UI sandbox, where the game places it: a press on the chip starts the steps, one a
// frame while one finger stays down, and the chip follows them.
#include "game/ui/drag_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/samples/ui_lab.h"
#include "engine/ui/rect_transform.h"
#include "game/game_components.h"
#include "game/ui/progress_ui.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

class DragUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::samples::RegisterUiLab();  // at the next boot, the harness's
    hp = std::make_unique<testing_support::EngineHarness>(testing_support::HarnessOptions{{}, 1334, 750});
    RegisterGameComponents();
    ASSERT_TRUE(hp->LoadScene(engine::samples::kUiLabScene));
    hp->Step();
    ASSERT_EQ(hp->log().CountErrors(), 0);
    drag = engine::FindObjectOfType<DragUI>();
    ASSERT_NE(drag, nullptr);
    drag->DragAsObservable().Subscribe([this](glm::vec2 step) { steps.push_back(step); }).AddTo(*drag);
    chip = drag->GetGameObject().GetComponent<engine::RectTransform>();
    at = chip->ScreenRect().Center();
  }
  std::unique_ptr<testing_support::EngineHarness> hp;
  DragUI* drag = nullptr;
  engine::RectTransform* chip = nullptr;
  glm::vec2 at{0.0f};
  std::vector<glm::vec2> steps;
};

TEST_F(DragUITest, StepsFollowOneFingerFromThePressUntilItLifts) {
  EXPECT_NE(engine::FindObjectOfType<ProgressUI>(), nullptr) << "the progress bar is in the sandbox too";
  const float x0 = chip->AnchoredPosition().x;
  hp->TouchDown(0, at);
  hp->Step();
  EXPECT_TRUE(steps.empty()) << "the press frame itself gives no step";
  for (int i = 1; i <= 3; ++i) {
    hp->TouchMove(0, at + glm::vec2(10.0f * i, 2.0f * i));
    hp->Step();
  }
  hp->TouchUp(0, at + glm::vec2(36, 6));
  hp->Step();  // lifted: still one finger this frame
  hp->Step();
  hp->TouchDown(1, at + glm::vec2(-200, 0));  // a touch elsewhere starts nothing
  hp->Step();
  const std::vector<glm::vec2> expected = {{10, 2}, {10, 2}, {10, 2}, {6, 0}};
  EXPECT_EQ(steps, expected);
  EXPECT_GT(chip->AnchoredPosition().x, x0) << "the chip follows the steps";
}

TEST_F(DragUITest, ASecondFingerEndsTheDragForGood) {
  hp->TouchDown(0, at);
  hp->Step();
  hp->TouchMove(0, at + glm::vec2(5, 0));
  hp->Step();
  hp->TouchDown(1, at + glm::vec2(0, -300));
  hp->Step();
  hp->TouchUp(1, at + glm::vec2(0, -300));
  hp->Step(2);
  hp->TouchMove(0, at + glm::vec2(25, 0));
  hp->Step();
  EXPECT_EQ(steps, std::vector<glm::vec2>{glm::vec2(5, 0)});
}

}  // namespace
}  // namespace Vorn
