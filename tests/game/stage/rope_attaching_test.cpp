// Laying ropes by touch: which releases fix a rope, the budget, reach, cool time, start and reset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/rope/rope.h"
#include "game/model/main_game_model.h"
#include "game/stage/rope_controller.h"
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

// Budget 10, single rope 9. P1-P2 is 8, P2-P3 is 3, P2-P4 is 2, P1-P5 is 9.5 (past the limit).
const std::string kPins = PinJson("P1", -4, 0) + "," + PinJson("P2", 4, 0) + "," + PinJson("P3", 4, 3) + "," +
                          PinJson("P4", 6, 0) + "," + PinJson("P5", 5.5f, 0);

class RopeAttachingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.AddStage("Budget", StageJson("Budget", kPins, 10, 9));
    env_.SetMaster(R"({"stageNo": 1, "resourceName": "Budget"})");
    env_.Boot();
    m_ = env_.Open("Budget");
    ASSERT_NE(m_, nullptr);
  }
  glm::vec3 PinAt(int id) { return Pin(*m_, id)->GetTransform().Position(); }
  void Lay(int a, int b) { DragPins(env_.h(), *m_, a, b); }
  std::vector<std::pair<int, int>> Laid() const {
    std::vector<std::pair<int, int>> out;
    for (auto& r : m_->tightenedRopeList()) out.push_back({r.StartPinId, r.EndPinId});
    return out;
  }
  static MainGameModel& Model() { return MainGameModel::Instance(); }

  StageEnv env_;
  StageManager* m_ = nullptr;
};

struct LayCase {
  const char* name;
  std::vector<std::pair<int, int>> drags;     // pin id to pin id, one finger each
  std::vector<std::pair<int, int>> expected;  // the fixed ropes afterwards
  float tightened;                            // the budget spent
  bool dangling;                              // a rope still hangs from its start pin
};

class RopeLayingRules : public RopeAttachingTest, public ::testing::WithParamInterface<LayCase> {};

TEST_P(RopeLayingRules, FixesOnlyTheAllowedRopes) {
  for (auto [a, b] : GetParam().drags) Lay(a, b);
  EXPECT_EQ(Laid(), GetParam().expected);
  EXPECT_NEAR(Model().TightenedRopeLength(), GetParam().tightened, 1e-3f);
  EXPECT_EQ(m_->expandingRope() != nullptr, GetParam().dangling);
  EXPECT_EQ(Model().GetInGameState(), GetParam().dangling ? InGameState::AttachingRope : InGameState::WaitToAttachRope);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RopeLayingRules,
    ::testing::Values(LayCase{"OneRope", {{1, 2}}, {{1, 2}}, 8, false},
                      // After 8 of 10 the longest next rope is 2: 3 is refused and keeps hanging; the next touch
                      // goes on dragging the same rope, and 2 fits.
                      LayCase{"BudgetRefusesTheSecondRope", {{1, 2}, {2, 3}}, {{1, 2}}, 8, true},
                      LayCase{
                          "TheSameRopeContinuesToAPinThatFits", {{1, 2}, {2, 3}, {3, 4}}, {{1, 2}, {2, 4}}, 10, false},
                      LayCase{"LettingGoOverTheStartPinDoesNothing", {{1, 1}}, {}, 0, true},
                      LayCase{"TheSamePinPairTwiceIsRefused", {{2, 4}, {2, 4}}, {{2, 4}}, 2, true},
                      LayCase{"TheReversePairIsAllowed", {{2, 4}, {4, 2}}, {{2, 4}, {4, 2}}, 4, false},
                      LayCase{"PastTheSingleRopeLimitIsRefused", {{1, 5}}, {}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeAttachingTest, DraggingPastReachLeavesTheEndAtTheLastReachablePoint) {
  auto& h = env_.h();
  const glm::vec3 p1 = PinAt(1);
  h.TouchDown(0, ScreenOf(*m_, p1));
  h.Step();
  h.TouchMove(0, ScreenOf(*m_, p1 + glm::vec3(8.5f, 0, 0)));
  h.Step();
  ASSERT_NE(m_->expandingRope(), nullptr);
  const glm::vec3 reached = m_->expandingRope()->HandleTr()->Position();
  h.TouchMove(0, ScreenOf(*m_, p1 + glm::vec3(12.0f, 0, 0)));  // beyond the 9 units
  h.Step();
  EXPECT_NEAR(m_->expandingRope()->HandleTr()->Position().x, reached.x, 1e-3f);
  EXPECT_LE(Model().TempRopeLength(), 9.0f);
  EXPECT_GE(Model().RopeRestLength(), 1.0f - 1e-3f) << "the shown remaining length went below what the point leaves";
  // Regression: the limit was silent; the rope now shows it while the finger is past it.
  RopeController* rope = m_->expandingRope();
  EXPECT_EQ(rope->look(), RopeLook::AtLimit);
  h.TouchMove(0, ScreenOf(*m_, p1 + glm::vec3(5.0f, 0, 0)));
  h.Step();
  EXPECT_EQ(rope->look(), RopeLook::Normal) << "back within reach";
  // Let go over P5, beyond the limit: the rope is not tied, hangs, and reads so.
  h.TouchMove(0, ScreenOf(*m_, PinAt(5)));
  h.Step();
  h.TouchUp(0, ScreenOf(*m_, PinAt(5)));
  h.Step();
  ASSERT_EQ(m_->expandingRope(), rope) << "the rope keeps hanging";
  EXPECT_TRUE(Laid().empty());
  EXPECT_EQ(rope->look(), RopeLook::NotTied);
  // Dragged on, it is the rope being laid again.
  h.TouchDown(0, ScreenOf(*m_, p1 + glm::vec3(0, 2, 0)));
  h.Step();
  EXPECT_EQ(rope->look(), RopeLook::Normal);
  h.TouchUp(0, ScreenOf(*m_, p1 + glm::vec3(0, 2, 0)));
  h.Step();
}

// Regression: a rope dragged through a wall was tied and rested inside it. Now it is refused, in
// the warning colour, and a pin set into a ledge's edge still ties over the edge.
TEST(RopeThroughSceneryTest, IsNotTiedAndSaysSo) {
  StageEnv env;
  const std::string pins = PinJson("P1", -4, 0) + "," + PinJson("P2", 4, -1) + "," + PinJson("P3", -4, 2.45f) + "," +
                           PinJson("P4", -1.5f, 1);
  // A wall between P1 and P2; P3 sits 0.08 below the top of a ledge and 0.45 inside its edge.
  const std::string pieces = R"(, {"name": "Wall", "kind": "wall", "position": [0, 0], "size": [1, 6]},
      {"name": "Ledge", "kind": "ledge", "position": [-5.1, 2.03], "size": [3.1, 1]})";
  env.AddStage("Walled", StageJson("Walled", pins, 30, 9, "", true, true, pieces));
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Walled"})");
  env.Boot();
  StageManager* m = env.Open("Walled");
  ASSERT_NE(m, nullptr);
  DragPins(env.h(), *m, 1, 2);
  EXPECT_TRUE(m->tightenedRopeList().empty()) << "tied through the wall";
  ASSERT_NE(m->expandingRope(), nullptr) << "the rope hangs from its pin";
  EXPECT_TRUE(m->IsRopeBlockedByScenery());
  EXPECT_EQ(m->expandingRope()->look(), RopeLook::AtLimit);
  // Dragged on to a pin in the clear, it ties as ever.
  DragPins(env.h(), *m, 1, 4);
  EXPECT_EQ(m->tightenedRopeList().size(), 1u);
  EXPECT_FALSE(m->IsRopeBlockedByScenery());
  env.h().Step();
  // Out of the ledge's edge to a pin beside it.
  DragPins(env.h(), *m, 3, 4);
  EXPECT_EQ(m->tightenedRopeList().size(), 2u) << "a pin in a ledge's edge could not be tied";
}

TEST_F(RopeAttachingTest, ATouchInTheFrameAfterFixingStartsNoRope) {
  auto& h = env_.h();
  const glm::vec2 a = ScreenOf(*m_, PinAt(1)), b = ScreenOf(*m_, PinAt(2));
  h.TouchDown(0, a);
  h.Step();
  h.TouchMove(0, b);
  h.Step();
  h.TouchUp(0, b);
  h.Step();
  ASSERT_EQ(Model().GetInGameState(), InGameState::CoolTime);
  h.TouchDown(1, ScreenOf(*m_, PinAt(3)));
  h.Step();
  EXPECT_EQ(m_->expandingRope(), nullptr);
  EXPECT_EQ(Model().GetInGameState(), InGameState::WaitToAttachRope);
}

TEST_F(RopeAttachingTest, StartRemovesTheDanglingRopeAndMakesTheRestTearableByLength) {
  Lay(1, 2);
  Lay(2, 3);  // refused: dangles
  RopeController* dangling = m_->expandingRope();
  ASSERT_NE(dangling, nullptr);
  engine::Ref<RopeController> danglingRef = dangling->GetRef<RopeController>();
  Lay(2, 2);  // touching again only drags the same rope
  ASSERT_EQ(m_->tightenedRopeList().size(), 1u);
  m_->StartPlayer();
  env_.h().Step();
  EXPECT_FALSE(danglingRef) << "the dangling rope survived the start";
  EXPECT_EQ(m_->ropesTr()->ChildCount(), 2) << "the holders stay";
  auto ropes = m_->ropesTr()->GetGameObject().GetComponentsInChildren<RopeController>();
  ASSERT_EQ(ropes.size(), 1u);
  EXPECT_TRUE(ropes[0]->rope()->IsTearingEnabled());
  EXPECT_NEAR(ropes[0]->rope()->TearResistanceMultiplier(), 8.0f * 100.0f, 1e-2f);
}

TEST_F(RopeAttachingTest, ResetWhileDraggingRemovesEveryRopeAndGivesTheBudgetBack) {
  Lay(1, 2);
  auto& h = env_.h();
  h.TouchDown(0, ScreenOf(*m_, PinAt(2)));
  h.Step();
  h.TouchMove(0, ScreenOf(*m_, PinAt(2) + glm::vec3(0, 1, 0)));
  h.Step();
  ASSERT_TRUE(Model().IsAttachingRope());
  m_->Reset();
  h.TouchUp(0, ScreenOf(*m_, PinAt(3)));
  h.Step(2);
  EXPECT_EQ(m_->ropesTr()->GetGameObject().GetComponentsInChildren<RopeController>().size(), 0u);
  EXPECT_TRUE(m_->tightenedRopeList().empty());
  EXPECT_FLOAT_EQ(Model().RopeRestLength(), 10.0f);
  EXPECT_TRUE(Model().IsWaitToAttachRope());
}

TEST_F(RopeAttachingTest, TheRemainingLengthTicksOnlyAfterMovingMoreThanATenth) {
  int ticks = 0;
  m_->OnHapticAsObservable().Subscribe([&](StageHaptic k) { ticks += k == StageHaptic::Short; });
  auto& h = env_.h();
  const glm::vec3 p1 = PinAt(1);
  h.TouchDown(0, ScreenOf(*m_, p1));
  h.Step();
  // 0.05 units a frame: a tick every second frame at most, never two in one frame.
  for (int i = 1; i <= 40; ++i) {
    h.TouchMove(0, ScreenOf(*m_, p1 + glm::vec3(0.05f * i, 0, 0)));
    h.Step();
  }
  EXPECT_GE(ticks, 15);
  EXPECT_LE(ticks, 21);
}

}  // namespace
}  // namespace Vorn::stage_test
