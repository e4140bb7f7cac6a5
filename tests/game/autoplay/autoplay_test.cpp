// Autoplay through the whole main game: stages won by their recorded solutions and saved, and a
// stage whose solution is wrong retried once, then skipped through the rewarded video.
#include "game/autoplay/autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/model/user_save_data.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/stage_manager.h"
#include "tests/game/autoplay/autoplay_env.h"
#include "tests/game/stage/stage_env.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace {

using autoplay_test::AutoplayEnv;

TEST(AutoplayTest, TwoContentStagesAreWonAndTheThirdIsSaved) {
  AutoplayEnv env;
  int interstitials = 0;
  env.ads->InterstitialAdClosed().Subscribe([&] { ++interstitials; });
  auto result = env.Autoplay(2, 60 * 120);
  ASSERT_NE(result, nullptr) << "the autoplay did not finish";
  EXPECT_TRUE(result->completed);
  EXPECT_TRUE(result->problems.empty()) << result->problems.front();
  ASSERT_EQ(result->stages.size(), 2u);
  ASSERT_NE(MasterDataManager::Instance(), nullptr);
  EXPECT_EQ(result->masterStages, static_cast<int>(MasterDataManager::Instance()->GetStageMaster().size()));
  for (int i = 0; i < 2; ++i) {
    const AutoplayStage& s = result->stages[i];
    EXPECT_EQ(s.stageNo, i + 1);
    EXPECT_EQ(s.stageName, i == 0 ? "Stage001" : "Stage002");
    EXPECT_TRUE(s.won) << s.stageName;
    EXPECT_EQ(s.attempts, 1) << s.stageName;
    EXPECT_GT(s.runFrames, 0);
    EXPECT_GT(s.residentKb, 0);
  }
  EXPECT_EQ(interstitials, 1) << "the second win's interstitial was closed by its button";
  // What the game itself reads back from the preferences store.
  EXPECT_EQ(UserSaveData::Load().StageNo(), 3);
  EXPECT_EQ(result->savedStageNo, 3);
  EXPECT_TRUE(MainGameModel::Instance().IsTitle()) << "the third stage's title is up";
  EXPECT_EQ(engine::FindObjectOfType<MainGameScene>()->stageManager()->loadedStageName(), "Stage003");
  ASSERT_EQ(env.lines.size(), 3u);
  EXPECT_EQ(env.lines[0].rfind("autoplay: stage 1 (Stage001) won in ", 0), 0u) << env.lines[0];
  EXPECT_EQ(result->errorLines, 0);
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

// The iron ball falls on the character whatever is laid: the recorded rope is far off.
const char* kBall = R"({"name": "Ball", "position": [-7.8, 1.5], "components": [
  {"type": "Body", "fields": {"mass": 1}}, {"type": "CircleCollider", "fields": {"radius": 0.5}},
  {"type": "RopeCollider"},
  {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/Ball", "ropeCollider": "Gimmicks/Ball"}}]})";

struct LossCase {
  const char* name;
  /// The stage's recorded ropes (a far-off one that cannot help), or none at all.
  bool withSolution;
};

class AutoplayLossTest : public ::testing::TestWithParam<LossCase> {};

// Without a solution it is played with no rope, loses the same way, and is reported.
TEST_P(AutoplayLossTest, ALostStageIsRetriedOnceThenSkippedThroughTheRewardedVideo) {
  testing_support::ContentFixture content;
  const std::filesystem::path source = std::filesystem::path(VORN_SOURCE_DIR) / "content";
  std::filesystem::copy(source, content.root(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::string stage = stage_test::StageJson(
      "Loss", stage_test::PinJson("A", 20, 0) + "," + stage_test::PinJson("B", 23, 0), 20, 9, kBall);
  const std::string scenery = R"({"type": "Vorn.StageScenery")";
  if (GetParam().withSolution)
    stage.replace(stage.find(scenery), 0, R"({"type": "Vorn.StageSolution", "fields": {"ropes": [["A", "B"]]}}, )");
  content.Write("addressables/Stage/Loss.json", stage);
  content.Write("resources/MasterDataManager.json",
                R"({"name": "MasterDataManager", "components": [{"type": "Vorn.MasterDataManager",
                    "fields": {"stageMaster": {"param": [{"stageNo": 1, "resourceName": "Loss"},
                                                         {"stageNo": 2, "resourceName": "Stage001"}]}}}]})");
  AutoplayEnv env(testing_support::HarnessOptions{content.root()});
  int rewarded = 0, closed = 0;
  env.ads->RewardedVideoAdRewarded().Subscribe([&](const platform::AdPlacement&) { ++rewarded; });
  env.ads->RewardedVideoAdClosed().Subscribe([&] { ++closed; });

  auto result = env.Autoplay(1, 60 * 120);
  ASSERT_NE(result, nullptr) << "the autoplay did not finish";
  EXPECT_TRUE(result->completed);
  ASSERT_EQ(result->stages.size(), 1u);
  const AutoplayStage& s = result->stages[0];
  EXPECT_EQ(s.stageName, "Loss");
  EXPECT_EQ(s.hadSolution, GetParam().withSolution);
  EXPECT_FALSE(s.won);
  EXPECT_EQ(s.attempts, 2) << "retried once";
  EXPECT_EQ(rewarded, 1) << "the video ran to its reward";
  EXPECT_EQ(closed, 1) << "its close button was pressed";
  EXPECT_TRUE(env.AnalyticsHas("design|Skip:1"));
  EXPECT_EQ(UserSaveData::Load().StageNo(), 2);
  EXPECT_EQ(engine::FindObjectOfType<MainGameScene>()->stageManager()->loadedStageName(), "Stage001");
  if (GetParam().withSolution) {
    EXPECT_TRUE(result->problems.empty()) << result->problems.front();
    EXPECT_EQ(env.h.log().CountErrors(), 0);
  } else {
    ASSERT_EQ(result->problems.size(), 1u);
    EXPECT_NE(result->problems[0].find("stage 1 (Loss) has no recorded solution"), std::string::npos)
        << result->problems[0];
    EXPECT_EQ(env.h.log().CountErrors(), 1) << "one error line for it";
    EXPECT_EQ(result->errorLines, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Losses, AutoplayLossTest,
                         ::testing::Values(LossCase{"WrongSolution", true}, LossCase{"NoSolution", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn
