// The touch driver plays the real main game: the title's start, a content stage's recorded
// ropes dragged pin to pin, the in-game start, and the run's result.
#include "game/autoplay/stage_touch_driver.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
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
  out.titlePressed = co_await driver.PressButton(ui->titleUi()->startButton()->ref<engine::Button>());
  StageManager* stage = MainGameEnv::Scene()->stageManager();
  out.ropesLaid = co_await driver.LaySolution(stage->ref<StageManager>(), StageTouchDriver::RecordedSolution(*stage));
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
  for (const engine::Touch& t : engine::Input::deviceTouches())
    EXPECT_NE(t.fingerId, StageTouchDriver::kFingerId) << "the driver's finger is still down";
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace Vorn
