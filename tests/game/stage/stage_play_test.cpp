// Whole stage runs on the real content: scripted touches lay the recorded ropes, the character walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "game/model/main_game_model.h"
#include "game/game_components.h"
#include "game/stage/pin_controller.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_solution.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

StageLab* Lab() { return engine::FindObjectOfType<StageLab>(); }

/// Opens the stage sandbox on a stage and waits until it is ready to lay ropes.
StageManager* OpenStage(EngineHarness& h, const std::string& stage) {
  RegisterGameComponents();
  StageLab::SetRequestedStage(stage);
  if (!h.LoadScene("StageLab")) return nullptr;
  if (!h.StepUntil([] { return Lab() && Lab()->IsReady(); }, 30)) return nullptr;
  return Lab()->stageManager();
}

glm::vec2 ScreenOf(StageManager& m, const engine::Transform& t) {
  return glm::vec2(m.mainCamera()->WorldToScreenPoint(t.Position()));
}

engine::Transform* PinNamed(StageManager& m, const std::string& name) {
  for (PinController* p : m.stageController()->pinList())
    if (p->GetGameObject().Name() == name) return &p->GetTransform();
  return nullptr;
}

/// A finger goes down on one pin, moves over to the other in `frames` steps and lifts there.
void DragRope(EngineHarness& h, StageManager& m, const engine::Transform& from, const engine::Transform& to,
              int frames = 12) {
  const glm::vec2 a = ScreenOf(m, from), b = ScreenOf(m, to);
  h.TouchDown(0, a);
  h.Step();
  for (int i = 1; i <= frames; ++i) {
    h.TouchMove(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
    h.Step();
  }
  h.TouchUp(0, b);
  h.Step(2);
}

void LaySolution(EngineHarness& h, StageManager& m) {
  auto* solution = m.stageController()->GetGameObject().GetComponent<StageSolution>();
  ASSERT_NE(solution, nullptr);
  for (const auto& [a, b] : solution->Ropes()) {
    engine::Transform* from = PinNamed(m, a);
    engine::Transform* to = PinNamed(m, b);
    ASSERT_TRUE(from && to) << a << " - " << b;
    DragRope(h, m, *from, *to);
  }
  ASSERT_EQ(m.tightenedRopeList().size(), solution->Ropes().size());
}

struct WinCase {
  const char* stage;
};

class StageWinTest : public ::testing::TestWithParam<WinCase> {};

TEST_P(StageWinTest, TheRecordedSolutionBringsTheCharacterToTheGoal) {
  EngineHarness h;
  StageManager* m = OpenStage(h, GetParam().stage);
  ASSERT_NE(m, nullptr);
  LaySolution(h, *m);
  Lab()->PressStart();
  ASSERT_TRUE(MainGameModel::Instance().IsPlayerStarted());
  ASSERT_TRUE(h.StepUntil([] { return Lab()->result() != 0; }, 1800));
  EXPECT_EQ(Lab()->result(), 1) << "the character did not reach the goal";
  EXPECT_TRUE(MainGameModel::Instance().IsSuccess());
  EXPECT_EQ(h.log().CountErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageWinTest, ::testing::Values(WinCase{"Stage001"}, WinCase{"Stage002"}),
                         [](const auto& info) { return std::string(info.param.stage); });

TEST(StagePlayTest, WithoutARopeTheCharacterFallsIntoTheDeadArea) {
  EngineHarness h;
  StageManager* m = OpenStage(h, "Stage001");
  ASSERT_NE(m, nullptr);
  Lab()->PressStart();
  ASSERT_TRUE(h.StepUntil([] { return Lab()->result() != 0; }, 900));
  EXPECT_EQ(Lab()->result(), -1);
  EXPECT_TRUE(MainGameModel::Instance().IsFailure());
  PlayerController* p = m->playerController();
  ASSERT_NE(p, nullptr);
  EXPECT_LT(p->GetTransform().Position().y, -10.0f) << "lost without falling";
}

// Mid-walk the character is over the gap, held up by the ropes, and the frame draws them.
TEST(StagePlayTest, MidWalkTheRopesCarryTheCharacterOverTheGap) {
  EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  StageManager* m = OpenStage(h, "Stage002");
  ASSERT_NE(m, nullptr);
  LaySolution(h, *m);
  Lab()->PressStart();
  h.Step(400);
  const glm::vec3 p = m->playerController()->GetTransform().Position();
  EXPECT_GT(p.x, -8.0f) << "not on the ropes yet";
  EXPECT_LT(p.x, 8.0f) << "already across";
  EXPECT_GT(p.y, -4.5f) << "not held up";
  ASSERT_TRUE(h.Screenshot(h.dataDir() / "midwalk.png"));
}

}  // namespace
}  // namespace Vorn

namespace Vorn {
namespace {

TEST(StagePlayTest, TheSpaceKeyStartsTheRunInTheSandbox) {
  testing_support::EngineHarness h;
  ASSERT_NE(OpenStage(h, "Stage001"), nullptr);
  bool feed = true;
  const int hook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [&] {
        if (feed) engine::Input::KeyDown("space");
        feed = false;
      },
      engine::FramePriority::kScriptedTouches);
  h.Step(2);
  engine::FrameHooks::Remove(hook);
  EXPECT_TRUE(MainGameModel::Instance().IsPlayerStarted());
}

}  // namespace
}  // namespace Vorn
