// A placed stage: pin numbering, the start point, missing parts, the iron ball and the goal.
#include <gtest/gtest.h>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/rope/rope_collider.h"
#include "engine/rx/message_broker.h"
#include "game/model/main_game_model.h"
#include "game/stage/gimmick_controller_base.h"
#include "game/stage/player_controller.h"
#include "game/stage/result_message_broker_data.h"
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

TEST(StageLayoutTest, PinsAreNumberedInChildOrderSkippingOtherChildren) {
  StageEnv env;
  const std::string pins =
      PinJson("A", -2, 0) + R"(, {"name": "Deco"}, )" + PinJson("B", 0, 0) + "," + PinJson("C", 2, 0);
  env.AddStage("Pins", StageJson("Pins", pins, 20, 9));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Pins"})");
  env.Boot();
  StageManager* m = env.Open("Pins");
  ASSERT_NE(m, nullptr);
  auto list = m->stageController()->pinList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->GetGameObject().Name(), "A");
  EXPECT_EQ(list[0]->Id(), 1);
  EXPECT_EQ(list[1]->GetGameObject().Name(), "B");
  EXPECT_EQ(list[1]->Id(), 2);
  EXPECT_EQ(list[2]->Id(), 3);
  // The editor's marker under the start point is gone; the character stands there instead.
  engine::Transform* start = m->stageController()->PlayerStartPointTr();
  ASSERT_EQ(start->ChildCount(), 1);
  EXPECT_NE(start->GetChild(0)->GetGameObject().GetComponent<PlayerController>(), nullptr);
  EXPECT_FLOAT_EQ(MainGameModel::Instance().MaxRopeLength(), 20.0f);
  EXPECT_FLOAT_EQ(MainGameModel::Instance().MaxRopeLengthAtOnce(), 9.0f);
}

struct MissingCase {
  const char* name;
  bool withStart, withGoal;
  const char* line;
};

class MissingPartTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingPartTest, LogsItsLineAndTheStartButtonLosesTheStage) {
  StageEnv env;
  env.AddStage("Broken", StageJson("Broken", PinJson("A", 0, 0), 20, 9, "", GetParam().withStart, GetParam().withGoal));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Broken"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Broken");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(h.log().Contains(GetParam().line, engine::LogLevel::Error));
  EXPECT_EQ(m->stageController()->pinList().empty(), !GetParam().withStart) << "pins are prepared only with a start";
  StageEnv::Lab()->PressStart();
  h.Step();
  EXPECT_EQ(StageEnv::Lab()->result(), -1);
  m->PlayFailedAnimation();  // harmless without a goal
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingPartTest,
                         ::testing::Values(MissingCase{"NoStartPoint", false, true,
                                                       "■PlayerStartPointがない、もしくは正しく設定されていません！■"},
                                           MissingCase{"NoGoal", true, false, "■Goalがありません！■"}),
                         [](const auto& info) { return std::string(info.param.name); });

const char* kBall = R"({"name": "Ball", "position": [-7.8, 1.5], "components": [
  {"type": "Body", "fields": {"mass": 1}}, {"type": "CircleCollider", "fields": {"radius": 0.5}},
  {"type": "RopeCollider"},
  {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/Ball", "ropeCollider": "Gimmicks/Ball"}}]})";

TEST(StageLayoutTest, TheIronBallHangsUntilTheStartThenKillsTheCharacterItHits) {
  StageEnv env;
  env.AddStage("Ball", StageJson("Ball", PinJson("A", 0, 0), 20, 9, kBall));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Ball"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Ball");
  ASSERT_NE(m, nullptr);
  auto* ball = m->stageController()->gimmickList().at(0)->rigidbody();
  ASSERT_NE(ball, nullptr);
  EXPECT_FLOAT_EQ(ball->Mass(), 10.0f) << "the gimmick's mass is the ball's";
  h.Step(60);
  EXPECT_NEAR(ball->Position().y, 1.5f, 1e-3f) << "the ball fell before the run";
  StageEnv::Lab()->PressStart();
  ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab()->result() != 0; }, 120));
  EXPECT_EQ(StageEnv::Lab()->result(), -1);
  PlayerController* p = m->playerController();
  auto* ouch = p->GetGameObject().GetTransform().Find("CharaHolder/Model/Look/Faces/OuchFace");
  ASSERT_NE(ouch, nullptr);
  EXPECT_TRUE(ouch->GetGameObject().IsActiveSelf()) << "the character did not die";
}

const char* kWall = R"({"name": "Wall", "position": [-6.5, -1], "components": [
  {"type": "BoxCollider", "fields": {"size": [1, 4]}}]})";

struct WalkCase {
  const char* name;
  const char* obstacle;  // a gimmick-free child under Gimmicks, or ""
  bool start;
  int frames;
  int expected;  // the result after `frames`
};

class WalkingTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkingTest, StuckOnlyWhenBlockedForThreeSeconds) {
  StageEnv env;
  env.AddStage("Walk", StageJson("Walk", PinJson("A", 20, 0), 20, 9, GetParam().obstacle));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Walk"})");
  auto& h = env.Boot();
  ASSERT_NE(env.Open("Walk"), nullptr);
  if (GetParam().start) StageEnv::Lab()->PressStart();
  h.Step(GetParam().frames);
  EXPECT_EQ(StageEnv::Lab()->result(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkingTest,
                         ::testing::Values(
                             // Blocked by a wall 2.5 units ahead: about 1.3 s to reach it, then 3 s without progress.
                             WalkCase{"BlockedLosesAfterThreeSeconds", kWall, true, 60 * 5, -1},
                             WalkCase{"BlockedIsNotLostTooEarly", kWall, true, 60 * 3, 0},
                             // Walking freely on the ground for 5 s never counts as stuck (the goal is 18 units away).
                             WalkCase{"WalkingFreelyIsNeverStuck", "", true, 60 * 5, 0},
                             WalkCase{"WaitingBeforeTheRunIsNeverStuck", kWall, false, 60 * 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: a rope tied low beside a wall and running through it pressed the walker against the
// wall's face; it shook there by more than the per-frame limit every frame, so it was never found
// stuck and the run never ended. A rope is no longer tied through a wall, so the wall rises here
// once the ropes are tied.
TEST(StageLayoutTest, AWalkerShakingAgainstAWallWithoutProgressIsStuck) {
  StageEnv env;
  std::string stage = StageJson(
      "Shake", PinJson("Near", -7.45f, -3.08f) + "," + PinJson("Low", -1.3f, -2.9f) + "," + PinJson("Far", 7.3f, -2.6f),
      20, 9);
  const std::string ground = R"({"kind": "ground", "position": [0, -8], "size": [60, 10]})";
  stage.replace(stage.find(ground), ground.size(),
                R"({"kind": "ground", "position": [-18.5, -8.5], "size": [23, 11]},
                   {"kind": "ground", "position": [18.5, -8.5], "size": [23, 11]})");
  env.AddStage("Shake", stage);
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Shake"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Shake");
  ASSERT_NE(m, nullptr);
  DragPins(h, *m, 1, 2);
  DragPins(h, *m, 2, 3);
  ASSERT_EQ(m->tightenedRopeList().size(), 2u);
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  wall->GetTransform().SetPosition({0.0f, -7.0f, 0.0f});
  wall->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 14.0f});
  wall->AddComponent<engine::RopeCollider>();
  StageEnv::Lab()->PressStart();
  // About 4 s to reach the wall, then 3 s without getting past it.
  ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab()->result() != 0; }, 60 * 12)) << "the run never ended";
  EXPECT_EQ(StageEnv::Lab()->result(), -1);
  EXPECT_LT(m->playerController()->GetTransform().Position().x, 0.0f) << "the walker got past the wall";
}

TEST(StageLayoutTest, TheGoalWinsAndALaterBallHitIsIgnored) {
  StageEnv env;
  env.AddStage("Near", StageJson("Near", PinJson("A", 20, 0), 20, 9));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Near"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Near");
  ASSERT_NE(m, nullptr);
  // Put the character just before the goal area and let it walk in.
  m->playerController()->rigidbody()->SetPosition({7.0f, -2.1f, 0.0f});
  StageEnv::Lab()->PressStart();
  ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab()->result() != 0; }, 200));
  EXPECT_EQ(StageEnv::Lab()->result(), 1);
  const glm::vec3 at = m->playerController()->GetTransform().Position();
  EXPECT_NEAR(at.x, 8.5f, 0.1f) << "the character arriving from the left stands on the left";
  engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false});
  EXPECT_EQ(StageEnv::Lab()->result(), 1);
  EXPECT_TRUE(MainGameModel::Instance().IsSuccess());
  h.Step(30);
  EXPECT_NEAR(m->playerController()->GetTransform().Position().x, at.x, 0.05f) << "the winner walked on";
}

}  // namespace
}  // namespace Vorn::stage_test
