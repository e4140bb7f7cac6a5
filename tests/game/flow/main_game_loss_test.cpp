// Losses other than the fall, played through the whole main game: the real screens and flow on a
// copy of the content whose first stage is a small one written here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/physics/body.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/stage/goal_controller.h"
#include "game/stage/player_controller.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "platform/device/device_services.h"
#include "platform/device/vibrator.h"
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
// A wall 2.5 units ahead the character cannot climb, on the floor three units lower (below).
const char* kWall = R"({"name": "Wall", "position": [-6.5, -4], "components": [
  {"type": "BoxCollider", "fields": {"size": [1, 4]}}]})";

struct LossCase {
  const char* name;
  const char* gimmick;
  bool dies;         // the character's hurt face shows
  int earliestLoss;  // frames after the start before which the stage must still be running
  bool falls;        // the ground ends two units ahead of the start, over the dead area
  int middleVibrations;
  const char* reason;  // the cause the failure screen names
  bool low = false;    // the floor three units lower: the walker stands where buttons used to be
};

class MainGameLossTest : public ::testing::TestWithParam<LossCase> {
 protected:
  void SetUp() override {
    const std::filesystem::path source = std::filesystem::path(VORN_SOURCE_DIR) / "content";
    std::filesystem::copy(source, content_.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::string stage = stage_test::StageJson("Loss", stage_test::PinJson("A", 20, 0), 20, 9, GetParam().gimmick);
    if (GetParam().low) {
      const std::string ground = R"("position": [0, -8])";
      stage.replace(stage.find(ground), ground.size(), R"("position": [0, -11])");
    }
    if (GetParam().falls) {
      const std::string ground = R"("position": [0, -8], "size": [60, 10])";
      stage.replace(stage.find(ground), ground.size(), R"("position": [-12, -8], "size": [10, 10])");
    }
    content_.Write("addressables/Stage/Loss.json", stage);
    content_.Write("resources/MasterDataManager.json",
                   R"({"name": "MasterDataManager", "components": [{"type": "Vorn.MasterDataManager",
                       "fields": {"stageMaster": {"param": [{"stageNo": 1, "resourceName": "Loss"}]}}}]})");
  }
  testing_support::ContentFixture content_;
};

TEST_P(MainGameLossTest, TheRunIsLostOnTheFailureScreenAndRetryReplaysTheStage) {
  MainGameEnv env(testing_support::HarnessOptions{content_.root()});
  auto vibrator = std::make_shared<platform::RecordingVibrator>();
  platform::DeviceServices services;
  services.vibrator = vibrator;
  platform::DeviceServices::Install(services);
  ASSERT_TRUE(env.Open());
  ASSERT_EQ(env.Scene()->stageManager()->loadedStageName(), "Loss");
  env.Tap(env.Ui()->titleUi()->startButton());
  ASSERT_TRUE(MainGameModel::Instance().IsInGame());
  env.Tap(env.Ui()->inGameUi()->startButton());
  env.h.Step(GetParam().earliestLoss);
  EXPECT_TRUE(MainGameModel::Instance().IsInGame()) << "lost too early";
  PlayerController* player = env.Scene()->stageManager()->playerController();
  auto* worried = player->GetTransform().Find("CharaHolder/Model/Look/Faces/WorriedFace");
  ASSERT_NE(worried, nullptr);
  // A walker pressing on against the wall looks worried before the stage gives up on it.
  EXPECT_EQ(worried->GetGameObject().IsActiveSelf(), GetParam().reason == std::string("Stuck!"));
  ASSERT_TRUE(env.h.StepUntil([] { return !MainGameModel::Instance().IsInGame(); }, 600));
  ASSERT_TRUE(MainGameModel::Instance().IsFailure());

  ResultUi* result = env.Ui()->resultUi();
  EXPECT_TRUE(result->IsShown());
  EXPECT_TRUE(result->failureObj()->IsActiveSelf());
  EXPECT_FALSE(result->successObj()->IsActiveSelf());
  EXPECT_TRUE(env.AnalyticsHas("progression|Fail|Stage|1"));
  ASSERT_TRUE(result->failureReasonObj()->IsActiveInHierarchy());
  EXPECT_EQ(result->failureReasonText()->GetText(), GetParam().reason);
  // Regression: neither the fall nor the ball's hit vibrated (the fall asked the state after the
  // result had already ended the run; the death did not ask at all).
  int middle = 0;
  for (const auto& r : vibrator->records()) middle += r.milliseconds == 50;
  EXPECT_EQ(middle, GetParam().middleVibrations);
  if (GetParam().falls)
    EXPECT_LT(player->GetTransform().Position().y, -5.0f) << "it did not fall";
  else
    EXPECT_GT(player->GetTransform().Position().y, GetParam().low ? -8.0f : -5.0f) << "it fell instead";
  auto* ouch = player->GetTransform().Find("CharaHolder/Model/Look/Faces/OuchFace");
  ASSERT_NE(ouch, nullptr);
  EXPECT_EQ(ouch->GetGameObject().IsActiveSelf(), GetParam().dies);

  // Regression: a character reaching the goal after the loss still hugged the partner, both were
  // moved and the clear sound played over the failure screen.
  if (!GetParam().falls) {
    GoalController* goal = env.Scene()->stageManager()->stageController()->goalController();
    ASSERT_NE(goal, nullptr);
    const glm::vec3 partnerAt = goal->charaTr()->Position();
    player->rigidbody()->SetPosition(goal->GetTransform().Position() + glm::vec3(0, 1, 0));
    env.h.Step(5);
    EXPECT_EQ(goal->charaTr()->Position(), partnerAt) << "the goal met the character after the loss";
    EXPECT_TRUE(MainGameModel::Instance().IsFailure());
  }

  ASSERT_TRUE(env.WaitForButtons(result->retryButton()));
  // Regression: the buttons covered a character stuck on the ground.
  if (!GetParam().falls) {
    const glm::vec3 at = player->GetTransform().Position();
    const glm::vec2 a = env.ScreenOf(at - glm::vec3(0.5f, 0.8f, 0)), b = env.ScreenOf(at + glm::vec3(0.5f, 0.8f, 0));
    const engine::UiRect character{glm::min(a, b), glm::max(a, b)};
    for (engine::Button* button : {result->retryButton(), result->failureNextButton()}) {
      const auto& rect = button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_TRUE(rect.Intersect(character).IsEmpty()) << button->GetGameObject().Name() << " covers the character";
    }
  }
  const MainGameScene* first = env.Scene();
  env.Tap(result->retryButton());
  ASSERT_TRUE(env.WaitForTitle(first));
  EXPECT_EQ(env.Scene()->stageManager()->loadedStageName(), "Loss");
  EXPECT_EQ(env.Save().StageNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Losses, MainGameLossTest,
                         ::testing::Values(LossCase{"HitByTheIronBall", kBall, true, 0, false, 1, "Hit by the ball!"},
                                           // About 1.3 s to reach the wall, then 3 s without progress.
                                           LossCase{"StuckAtAWall", kWall, false, 60 * 3, false, 0, "Stuck!", true},
                                           LossCase{"FellIntoTheDeadArea", "", false, 0, true, 1, "Fell!"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn
