// The main game from the title to the result and on, through scripted touches on the real content.
#include "game/flow/main_game_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/rx/message_broker.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/text.h"
#include "game/model/user_save_data.h"
#include "game/stage/camera_manager.h"
#include "game/stage/player_controller.h"
#include "game/stage/result_message_broker_data.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;

MainGameModel& MainGame() { return MainGameModel::Instance(); }

TEST(MainGameSceneTest, WinningStageOneAndNextSavesStageTwoAndReloadsOnItsTitle) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  MainGameUiScene* ui = env.Ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->titleUi()->IsShown());
  EXPECT_FALSE(ui->inGameUi()->IsShown());
  EXPECT_FALSE(ui->resultUi()->IsShown());
  EXPECT_EQ(ui->titleUi()->levelText()->GetText(), "Level 1");

  env.Tap(ui->titleUi()->startButton());
  ASSERT_TRUE(MainGame().IsInGame());
  EXPECT_FALSE(ui->titleUi()->IsShown());
  EXPECT_TRUE(ui->inGameUi()->IsShown());
  EXPECT_TRUE(env.AnalyticsHas("progression|Start|Stage|1"));
  ASSERT_NE(ui->inGameUi()->tutorial(), nullptr);
  EXPECT_TRUE(ui->inGameUi()->tutorial()->IsActiveSelf()) << "stage 1 shows the hint";

  env.LaySolution();
  EXPECT_FALSE(ui->inGameUi()->tutorial()->IsActiveSelf()) << "the first rope hides the hint";
  EXPECT_FALSE(env.Scene()->stageManager()->tightenedRopeList().empty());
  env.Tap(ui->inGameUi()->startButton());
  EXPECT_FALSE(ui->inGameUi()->startButton()->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(ui->inGameUi()->resetButton()->GetGameObject().IsActiveSelf());
  ASSERT_TRUE(env.h.StepUntil([] { return !MainGame().IsInGame(); }, 1800));
  ASSERT_TRUE(MainGame().IsSuccess());
  EXPECT_TRUE(ui->resultUi()->IsShown());
  EXPECT_TRUE(ui->resultUi()->successObj()->IsActiveSelf());
  EXPECT_FALSE(ui->resultUi()->failureObj()->IsActiveSelf());
  EXPECT_TRUE(env.AnalyticsHas("progression|Complete|Stage|1"));
  EXPECT_FLOAT_EQ(env.Scene()->cameraManager()->toOrthoSize(), 10.0f) << "the camera zooms to the goal";

  ResultUi* result = ui->resultUi();
  EXPECT_FALSE(result->successNextButton()->GetGameObject().IsActiveSelf()) << "the buttons wait for the delay";
  env.h.Step(60);
  EXPECT_FALSE(result->successNextButton()->GetGameObject().IsActiveSelf());
  ASSERT_TRUE(env.WaitForButtons(result->successNextButton()));
  EXPECT_EQ(env.ads->CountOf("ShowInterstitial"), 0) << "no interstitial after stage 1";

  const MainGameScene* first = env.Scene();
  env.Tap(result->successNextButton());
  EXPECT_EQ(UserSaveData::Load().StageNo(), 2) << "saved before the reload begins";
  ASSERT_TRUE(env.WaitForTitle(first));
  EXPECT_EQ(env.Ui()->titleUi()->levelText()->GetText(), "Level 2");
  EXPECT_EQ(env.Save().StageNo(), 2);
}

// The fade takes about as long as the throttle, so a second "next" may arrive while the first
// change runs: the stage number moves on by one only.
TEST(MainGameSceneTest, ASecondNextThirtyOneFramesLaterMovesOnOnlyOnce) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  env.Tap(env.Ui()->titleUi()->startButton());
  env.LaySolution();
  env.Tap(env.Ui()->inGameUi()->startButton());
  ASSERT_TRUE(env.h.StepUntil([] { return MainGame().IsSuccess(); }, 1800));
  ResultUi* result = env.Ui()->resultUi();
  ASSERT_TRUE(env.WaitForButtons(result->successNextButton()));
  MainGameScene* first = env.Scene();
  const glm::vec2 next = MainGameEnv::CenterOf(*result->successNextButton());
  env.Tap(result->successNextButton());
  env.h.Step(29);  // 31 frames after the first press
  env.h.TouchDown(0, next);
  env.h.Step();
  env.h.TouchUp(0, next);
  env.h.Step();
  if (MainGameScene* s = env.Scene(); s == first) s->MoveToNextStage();  // as if the press got through
  ASSERT_TRUE(env.WaitForTitle(first));
  env.h.Step(60);
  EXPECT_EQ(UserSaveData::Load().StageNo(), 2);
  EXPECT_EQ(env.Save().StageNo(), 2);
  EXPECT_EQ(env.Ui()->titleUi()->levelText()->GetText(), "Level 2");
}

TEST(MainGameSceneTest, FallingIntoTheDeadAreaShowsTheFailureScreenAndRetrySavesNothing) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  env.StartAndLose();
  ResultUi* result = env.Ui()->resultUi();
  EXPECT_TRUE(result->failureObj()->IsActiveSelf());
  EXPECT_FALSE(result->successObj()->IsActiveSelf());
  EXPECT_TRUE(env.AnalyticsHas("progression|Fail|Stage|1"));
  EXPECT_LT(env.Scene()->stageManager()->playerController()->GetTransform().Position().y, -10.0f);
  ASSERT_TRUE(env.WaitForButtons(result->retryButton()));
  EXPECT_EQ(env.ads->CountOf("ShowInterstitial"), 0) << "a loss never shows one";

  const MainGameScene* first = env.Scene();
  env.Tap(result->retryButton());
  ASSERT_TRUE(env.WaitForTitle(first));
  EXPECT_EQ(env.Save().StageNo(), 1);
  EXPECT_EQ(UserSaveData::Load().StageNo(), 1);
  EXPECT_EQ(env.Ui()->titleUi()->levelText()->GetText(), "Level 1");
}

TEST(MainGameSceneTest, TwoResultsInOneFrameTheFirstDecides) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{true});
  EXPECT_TRUE(MainGame().IsTitle()) << "a result on the title is dropped";
  env.Tap(env.Ui()->titleUi()->startButton());
  engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false});
  engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{true});
  EXPECT_TRUE(MainGame().IsFailure());
  EXPECT_TRUE(env.Ui()->resultUi()->failureObj()->IsActiveSelf());
}

struct SkipCase {
  const char* name;
  bool videoShows;  // false: the video goes away just before the press, so it fails inside the call
  bool closeVideo;  // true: closed; false: its show fails
};

class MainGameSkipTest : public ::testing::TestWithParam<SkipCase> {};

// Skipping stage 7 after a loss goes through the rewarded video and always reports "Skip:7".
TEST_P(MainGameSkipTest, NextAfterALossMovesOnThroughTheRewardedVideo) {
  MainGameEnv env;
  env.Save().SetStageNo(7);
  env.ads->SetRewardedVideoAvailable(false);
  ASSERT_TRUE(env.Open());
  env.StartAndLose();
  ResultUi* result = env.Ui()->resultUi();
  ASSERT_TRUE(env.WaitForButtons(result->failureNextButton()));
  EXPECT_FALSE(result->failureNextButton()->IsMarkedInteractable()) << "no video: covered";
  EXPECT_TRUE(result->failureNextButtonDisabledImage()->GetGameObject().IsActiveSelf());
  // Regression: the cover's "No video yet" was drawn over the skip label, under a note that
  // still offered the video.
  EXPECT_FALSE(result->failureNextButtonLabel()->IsActiveSelf());
  EXPECT_EQ(result->failureNoteText()->GetText(), "Try again: a video to skip with is on its way");
  env.Tap(result->failureNextButton());
  EXPECT_EQ(env.Save().StageNo(), 7) << "a covered button does nothing";

  env.ads->SetRewardedVideoAvailable(true);
  env.h.Step();
  EXPECT_TRUE(result->failureNextButton()->IsMarkedInteractable()) << "usable as soon as a video is there";
  EXPECT_FALSE(result->failureNextButtonDisabledImage()->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(result->failureNextButtonLabel()->IsActiveSelf());
  EXPECT_EQ(result->failureNoteText()->GetText(), "Try again, or skip it with a short video");

  const MainGameScene* first = env.Scene();
  const glm::vec2 p = MainGameEnv::CenterOf(*result->failureNextButton());
  env.h.TouchDown(0, p);
  env.h.Step();
  if (!GetParam().videoShows) env.ads->SetRewardedVideoAvailable(false);
  env.h.TouchUp(0, p);
  env.h.Step();
  EXPECT_TRUE(env.AnalyticsHas("design|Skip:7"));
  if (GetParam().videoShows) {
    EXPECT_EQ(env.ads->CountOf("ShowRewardedVideo"), 1);
    EXPECT_EQ(env.Save().StageNo(), 7) << "waits for the video";
    if (GetParam().closeVideo)
      env.ads->SendRewardedVideoAdClosed();
    else
      env.ads->SendRewardedVideoAdShowFailed({});
  }
  EXPECT_EQ(UserSaveData::Load().StageNo(), 8);
  ASSERT_TRUE(env.WaitForTitle(first));
  EXPECT_EQ(env.Ui()->titleUi()->levelText()->GetText(), "Level 8");
}

INSTANTIATE_TEST_SUITE_P(Videos, MainGameSkipTest,
                         ::testing::Values(SkipCase{"Closed", true, true}, SkipCase{"ShowFails", true, false},
                                           SkipCase{"GoneAtThePress", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainGameSceneTest, WinningStageTwoOffersAnInterstitialBeforeTheButtons) {
  MainGameEnv env;
  env.Save().SetStageNo(2);
  env.ads->SetInterstitialReady(true);
  ASSERT_TRUE(env.Open());
  env.Tap(env.Ui()->titleUi()->startButton());
  env.LaySolution();
  env.Tap(env.Ui()->inGameUi()->startButton());
  ASSERT_TRUE(env.h.StepUntil([] { return MainGame().IsSuccess(); }, 1800));
  ResultUi* result = env.Ui()->resultUi();
  ASSERT_TRUE(env.h.StepUntil([&] { return env.ads->CountOf("ShowInterstitial") == 1; }, 400));
  env.h.Step(5);
  EXPECT_FALSE(result->successNextButton()->GetGameObject().IsActiveSelf()) << "not while the ad is up";
  env.ads->SendInterstitialAdClosed();
  EXPECT_TRUE(result->successNextButton()->GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace Vorn
