// Losses other than the fall, played through the whole main game: the real screens and flow on a
// copy of the content whose first stage is a small one written here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/stage/player_controller.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"
#include "tests/game/stage/stage_env.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;

// Over the character's path 1.2 units ahead of its start: the ball drops onto it at the run.
const char* kBall = R"({"name": "Ball", "position": [-7.8, 1.5], "components": [
  {"type": "Body", "fields": {"mass": 1}}, {"type": "CircleCollider", "fields": {"radius": 0.5}},
  {"type": "RopeCollider"},
  {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/Ball", "ropeCollider": "Gimmicks/Ball"}}]})";
// A wall 2.5 units ahead the character cannot climb.
const char* kWall = R"({"name": "Wall", "position": [-6.5, -1], "components": [
  {"type": "BoxCollider", "fields": {"size": [1, 4]}}]})";

struct LossCase {
  const char* name;
  const char* gimmick;
  bool dies;         // the character's hurt face shows
  int earliestLoss;  // frames after the start before which the stage must still be running
};

class MainGameLossTest : public ::testing::TestWithParam<LossCase> {
 protected:
  void SetUp() override {
    const std::filesystem::path source = std::filesystem::path(VORN_SOURCE_DIR) / "content";
    std::filesystem::copy(source, content_.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    content_.Write("addressables/Stage/Loss.json",
                   stage_test::StageJson("Loss", stage_test::PinJson("A", 20, 0), 20, 9, GetParam().gimmick));
    content_.Write("resources/MasterDataManager.json",
                   R"({"name": "MasterDataManager", "components": [{"type": "Vorn.MasterDataManager",
                       "fields": {"stageMaster": {"param": [{"stageNo": 1, "resourceName": "Loss"}]}}}]})");
  }
  testing_support::ContentFixture content_;
};

TEST_P(MainGameLossTest, TheRunIsLostOnTheFailureScreenAndRetryReplaysTheStage) {
  MainGameEnv env(testing_support::HarnessOptions{content_.root()});
  ASSERT_TRUE(env.Open());
  ASSERT_EQ(env.Scene()->stageManager()->loadedStageName(), "Loss");
  env.Tap(env.Ui()->titleUi()->startButton());
  ASSERT_TRUE(MainGameModel::Instance().IsInGame());
  env.Tap(env.Ui()->inGameUi()->startButton());
  env.h.Step(GetParam().earliestLoss);
  EXPECT_TRUE(MainGameModel::Instance().IsInGame()) << "lost too early";
  ASSERT_TRUE(env.h.StepUntil([] { return !MainGameModel::Instance().IsInGame(); }, 600));
  ASSERT_TRUE(MainGameModel::Instance().IsFailure());

  ResultUi* result = env.Ui()->resultUi();
  EXPECT_TRUE(result->IsShown());
  EXPECT_TRUE(result->failureObj()->activeSelf());
  EXPECT_FALSE(result->successObj()->activeSelf());
  EXPECT_TRUE(env.AnalyticsHas("progression|Fail|Stage|1"));
  PlayerController* player = env.Scene()->stageManager()->playerController();
  EXPECT_GT(player->transform().position().y, -5.0f) << "it fell instead";
  auto* ouch = player->transform().Find("CharaHolder/Model/Look/Faces/OuchFace");
  ASSERT_NE(ouch, nullptr);
  EXPECT_EQ(ouch->gameObject().activeSelf(), GetParam().dies);

  ASSERT_TRUE(env.WaitForButtons(result->retryButton()));
  const MainGameScene* first = env.Scene();
  env.Tap(result->retryButton());
  ASSERT_TRUE(env.WaitForTitle(first));
  EXPECT_EQ(env.Scene()->stageManager()->loadedStageName(), "Loss");
  EXPECT_EQ(env.Save().StageNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, MainGameLossTest,
                         ::testing::Values(LossCase{"HitByTheIronBall", kBall, true, 0},
                                           // About 1.3 s to reach the wall, then 3 s without progress.
                                           LossCase{"StuckAtAWall", kWall, false, 60 * 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn
