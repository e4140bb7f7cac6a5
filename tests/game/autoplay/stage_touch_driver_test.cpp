// The touch driver plays the real main game: the title's start, a content stage's recorded
// ropes dragged pin to pin, the in-game start, and the run's result.
#include "game/autoplay/stage_touch_driver.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/lifetime.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;
using RunResult = StageTouchDriver::RunResult;

struct Play {
  bool titlePressed = false;
  int ropesLaid = 0;
  bool started = false;
  RunResult result;
};

engine::task::Task<> PlayFirstStage(StageTouchDriver& driver, Play& out) {
  MainGameUiScene* ui = MainGameUiScene::Instance();
  out.titlePressed = co_await driver.PressButton(ui->titleUi()->startButton()->GetRef<engine::Button>());
  StageManager* stage = MainGameEnv::Scene()->stageManager();
  out.ropesLaid =
      co_await driver.LaySolution(stage->GetRef<StageManager>(), StageTouchDriver::RecordedSolution(*stage));
  out.started = co_await driver.PressStart();
  out.result = co_await driver.WaitForResult();
}

TEST(StageTouchDriverTest, LaysAContentStagesRecordedSolutionByTouchAndWins) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  StageManager* stage = env.Scene()->stageManager();
  ASSERT_EQ(stage->loadedStageName(), "Stage001");
  const size_t ropes = StageTouchDriver::RecordedSolution(*stage).size();
  ASSERT_GT(ropes, 0u);

  StageTouchDriver driver;
  Play play;
  engine::task::Task<> task = PlayFirstStage(driver, play);
  ASSERT_TRUE(env.h.StepUntil([&] { return task.IsCompleted(); }, 60 * 90));
  ASSERT_TRUE(task.IsSucceeded());
  EXPECT_TRUE(play.titlePressed);
  EXPECT_EQ(play.ropesLaid, static_cast<int>(ropes));
  EXPECT_TRUE(play.started);
  EXPECT_TRUE(play.result.decided);
  EXPECT_TRUE(play.result.won);
  EXPECT_GT(play.result.frames, 0);
  EXPECT_TRUE(MainGameModel::Instance().IsSuccess());
  // Every press and drag lifted its finger.
  for (const engine::Touch& t : engine::Input::DeviceTouches())
    EXPECT_NE(t.fingerId, StageTouchDriver::kFingerId) << "the driver's finger is still down";
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

bool DriverFingerIsDown() {
  for (const engine::Touch& t : engine::Input::DeviceTouches())
    if (t.fingerId == StageTouchDriver::kFingerId && t.phase != engine::TouchPhase::Ended &&
        t.phase != engine::TouchPhase::Canceled)
      return true;
  return false;
}

// A drag stopped half-way (the game closing, say) must not leave the finger holding the screen.
TEST(StageTouchDriverTest, ACancelledDragLeavesNoFingerDown) {
  testing_support::EngineHarness h;
  engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  const engine::Lifetime life = engine::Lifetime::Create();
  auto driver = std::make_unique<StageTouchDriver>(engine::task::CancellationToken(life));
  engine::Ref<engine::Camera> cameraRef = camera->GetRef<engine::Camera>();
  engine::task::Task<bool> drag = driver->DragWorld(cameraRef, {-1, 0, 0}, {1, 0, 0});
  h.Step(3);
  ASSERT_TRUE(DriverFingerIsDown()) << "the drag is under way";
  life.End();
  h.Step(2);
  EXPECT_TRUE(drag.IsCanceled());
  driver.reset();
  h.Step();
  EXPECT_FALSE(DriverFingerIsDown());
}

}  // namespace
}  // namespace Vorn
