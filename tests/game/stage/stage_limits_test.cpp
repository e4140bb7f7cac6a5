// How many pins, gimmicks and scenery pieces a stage may hold: at the limits it plays, past one
// it is refused with the limit named.
#include <gtest/gtest.h>

#include <string>

#include "game/stage/stage_controller.h"
#include "game/stage/stage_scenery.h"
#include "tests/game/stage/stage_env.h"

namespace Vorn::stage_test {
namespace {

std::string Pins(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += (i ? "," : "") + PinJson("P" + std::to_string(i), -10.0f + static_cast<float>(i % 20), static_cast<float>(i / 20));
  return s;
}

// Iron balls resting on a shelf of their own, out of the character's way.
std::string Balls(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const std::string name = "Ball" + std::to_string(i);
    s += (i ? "," : "") + std::string(R"({"name": ")") + name + R"(", "position": [)" +
         std::to_string(-12.0f + 0.5f * static_cast<float>(i)) + R"(, 20], "components": [
      {"type": "Body", "fields": {"mass": 1}}, {"type": "CircleCollider", "fields": {"radius": 0.2}},
      {"type": "RopeCollider"}, {"type": "Vorn.IronBallGimmickController",
       "fields": {"rigidbody": "Gimmicks/)" + name + R"(", "ropeCollider": "Gimmicks/)" + name + R"("}}]})";
  }
  return s;
}

// The template's own ground and n - 1 small ledges under it.
std::string WithPieces(std::string stage, int n) {
  std::string more;
  for (int i = 1; i < n; ++i)
    more += R"(, {"kind": "ledge", "position": [)" + std::to_string(-30.0f + 0.3f * static_cast<float>(i)) +
            R"(, -20], "size": [0.2, 0.2]})";
  const std::string ground = R"("size": [60, 10]})";
  stage.insert(stage.find(ground) + ground.size(), more);
  return stage;
}

struct LimitCase {
  const char* name;
  int pins, gimmicks, pieces;
  const char* refusal;  // nullptr: the stage plays
};

class StageLimitsTest : public ::testing::TestWithParam<LimitCase> {};

// Regression: a stage of 10,000 pins or walls took minutes for 300 frames.
TEST_P(StageLimitsTest, AtTheLimitsAStagePlaysPastThemItIsRefused) {
  const LimitCase& c = GetParam();
  StageEnv env;
  env.AddStage("Big", WithPieces(StageJson("Big", Pins(c.pins), 20, 9, Balls(c.gimmicks)), c.pieces));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Big"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Big");
  if (c.refusal) {
    EXPECT_TRUE(h.log().Contains(c.refusal, engine::LogLevel::Error));
    EXPECT_TRUE(m == nullptr || m->stageController() == nullptr || m->stageController()->pinList().empty());
    return;
  }
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(h.log().CountErrors(), 0);
  EXPECT_EQ(m->stageController()->pinList().size(), static_cast<size_t>(c.pins));
  EXPECT_EQ(m->stageController()->gimmickList().size(), static_cast<size_t>(c.gimmicks));
  StageEnv::Lab()->PressStart();
  h.Step(30);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageLimitsTest,
    ::testing::Values(LimitCase{"AtTheLimits", kMaxStagePins, kMaxStageGimmicks, kMaxSceneryPieces, nullptr},
                      LimitCase{"OnePinTooMany", kMaxStagePins + 1, 0, 1, "a stage has at most 200 pins"},
                      LimitCase{"OneGimmickTooMany", 1, kMaxStageGimmicks + 1, 1, "a stage has at most 50 gimmicks"},
                      LimitCase{"OnePieceTooMany", 1, 0, kMaxSceneryPieces + 1, "a stage has at most 200"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn::stage_test
