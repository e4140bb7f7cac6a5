// The rope template's tear resistance against the stage's strength table: the iron ball tears a rope
// of ordinary strength and a strong band holds it.
#include <gtest/gtest.h>

#include "engine/rope/rope.h"
#include "game/stage/rope_controller.h"
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

const char* kBallOverTheMiddle = R"({"name": "Ball", "position": [0, 2.5], "components": [
  {"type": "Body"}, {"type": "CircleCollider", "fields": {"radius": 0.5}}, {"type": "RopeCollider"},
  {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/Ball", "ropeCollider": "Gimmicks/Ball"}}]})";

struct BandCase {
  const char* name;
  float strength;
  bool torn;
};

class RopeStrengthTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(RopeStrengthTest, TheDroppedIronBall) {
  StageEnv env;
  std::string stage = StageJson("Band", PinJson("P1", -4, 0) + "," + PinJson("P2", 4, 0), 20, 9, kBallOverTheMiddle);
  const std::string table = R"([{"lengthThreshold": 0, "strength": 100}])";
  stage.replace(stage.find(table), table.size(),
                R"([{"lengthThreshold": 0, "strength": )" + std::to_string(GetParam().strength) + "}]");
  env.AddStage("Band", stage);
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Band"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Band");
  ASSERT_NE(m, nullptr);
  DragPins(h, *m, 1, 2);
  ASSERT_EQ(m->tightenedRopeList().size(), 1u);
  h.Step(30);  // the laid rope settles
  StageEnv::Lab()->PressStart();
  auto ropes = m->ropesTr()->gameObject().GetComponentsInChildren<RopeController>();
  ASSERT_EQ(ropes.size(), 1u);
  engine::Rope* rope = ropes[0]->rope();
  EXPECT_NEAR(rope->tearResistanceMultiplier(), 8.0f * GetParam().strength, 1e-2f);
  h.Step(120);
  EXPECT_EQ(rope->IsTorn(), GetParam().torn);
}

INSTANTIATE_TEST_SUITE_P(Cases, RopeStrengthTest,
                         ::testing::Values(BandCase{"OrdinaryRopeTears", 100, true},
                                           BandCase{"StrongBandHolds", 1500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn::stage_test
