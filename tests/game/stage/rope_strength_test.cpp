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
  const char* table;  ///< the stage's ropeStrengthAsset
  float strength;     ///< what the table gives the 8-unit rope
  bool torn;
};

class RopeStrengthTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(RopeStrengthTest, TheDroppedIronBall) {
  StageEnv env;
  std::string stage = StageJson("Band", PinJson("P1", -4, 0) + "," + PinJson("P2", 4, 0), 20, 9, kBallOverTheMiddle);
  const std::string table = R"([{"lengthThreshold": 0, "strength": 100}])";
  stage.replace(stage.find(table), table.size(), GetParam().table);
  env.AddStage("Band", stage);
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Band"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Band");
  ASSERT_NE(m, nullptr);
  DragPins(h, *m, 1, 2);
  ASSERT_EQ(m->tightenedRopeList().size(), 1u);
  h.Step(30);  // the laid rope settles
  StageEnv::Lab()->PressStart();
  auto ropes = m->ropesTr()->GetGameObject().GetComponentsInChildren<RopeController>();
  ASSERT_EQ(ropes.size(), 1u);
  engine::Rope* rope = ropes[0]->rope();
  EXPECT_NEAR(rope->TearResistanceMultiplier(), 8.0f * GetParam().strength, 1e-2f);
  h.Step(120);
  EXPECT_EQ(rope->IsTorn(), GetParam().torn);
}

// Regression for the weak ones: a rope too weak ever to get within its strength was never made
// tearable, so strength 0, 1 and an empty table held the ball.
INSTANTIATE_TEST_SUITE_P(
    Cases, RopeStrengthTest,
    ::testing::Values(BandCase{"OrdinaryRopeTears", R"([{"lengthThreshold": 0, "strength": 100}])", 100, true},
                      BandCase{"StrongBandHolds", R"([{"lengthThreshold": 0, "strength": 1500}])", 1500, false},
                      BandCase{"WeakRopeTears", R"([{"lengthThreshold": 0, "strength": 1}])", 1, true},
                      BandCase{"StrengthZeroTears", R"([{"lengthThreshold": 0, "strength": 0}])", 0, true},
                      BandCase{"EmptyTableTears", "[]", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn::stage_test

namespace Vorn::stage_test {
namespace {

// Regression: a rope flicked onto its pin three frames before the start tore at once, from the
// strain of being laid (3012 against a threshold of 2191).
TEST(RopeStrengthTest, ARopeFlickedOntoItsPinJustBeforeTheStartDoesNotTear) {
  StageEnv env;
  env.AddStage("Flick", StageJson("Flick", PinJson("P1", -4.45f, -3.08f) + "," + PinJson("P2", 4.3f, -2.6f), 20, 9));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Flick"})");
  auto& h = env.Boot();
  StageManager* m = env.Open("Flick");
  ASSERT_NE(m, nullptr);
  const glm::vec2 a = ScreenOf(*m, Pin(*m, 1)->GetTransform().Position());
  const glm::vec2 b = ScreenOf(*m, Pin(*m, 2)->GetTransform().Position());
  h.TouchDown(0, a);
  h.Step();
  for (int i = 1; i <= 8; ++i) {
    h.TouchMove(0, a + (b - a) * (i / 14.0f) + glm::vec2(0, -60.0f * i / 8));
    h.Step();
  }
  h.Step(10);
  h.TouchMove(0, b);  // one jump of about five units
  h.Step();
  h.TouchUp(0, b);
  h.Step(3);
  ASSERT_EQ(m->tightenedRopeList().size(), 1u);
  StageEnv::Lab()->PressStart();
  engine::Rope* rope = m->ropesTr()->GetGameObject().GetComponentsInChildren<RopeController>().at(0)->rope();
  h.Step(60);
  EXPECT_FALSE(rope->IsTorn());
  EXPECT_TRUE(rope->IsTearingEnabled()) << "the rope never became tearable";
}

}  // namespace
}  // namespace Vorn::stage_test
