// The run plan: the solution first, then no rope, then each rope left out, in order.
#include "game/check/stage_run_plan.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

struct PlanCase {
  const char* what;
  std::vector<CheckRope> solution;
  std::vector<std::string> labels;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class StageRunPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StageRunPlanTest, LabelsInOrder) {
  const auto& c = GetParam();
  std::vector<std::string> labels;
  for (const StageRun& r : PlanStageRuns(c.solution)) labels.push_back(r.Label(c.solution));
  EXPECT_EQ(labels, c.labels);
}

INSTANTIATE_TEST_SUITE_P(Plans, StageRunPlanTest,
                         ::testing::Values(PlanCase{"none", {}, {"no rope"}},
                                           // Leaving out the only rope would be the no-rope run again.
                                           PlanCase{"one", {{"A", "B"}}, {"solution", "no rope"}},
                                           PlanCase{
                                               "three",
                                               {{"A", "B"}, {"B", "C"}, {"C", "A"}},
                                               {"solution", "no rope", "without A-B", "without B-C", "without C-A"}}));

TEST(StageRunPlanTest, ALeftOutRunKeepsTheOthersInLayingOrder) {
  const std::vector<CheckRope> solution = {{"A", "B"}, {"B", "C"}, {"C", "D"}};
  const std::vector<StageRun> runs = PlanStageRuns(solution);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].ropes, solution);
  EXPECT_TRUE(runs[0].MustWin());
  EXPECT_TRUE(runs[1].ropes.empty());
  EXPECT_EQ(runs[3].kind, StageRunKind::WithoutRope);
  EXPECT_EQ(runs[3].leftOut, 1);
  EXPECT_EQ(runs[3].ropes, (std::vector<CheckRope>{{"A", "B"}, {"C", "D"}}));
  EXPECT_FALSE(runs[3].MustWin());
}

TEST(StageRunPlanTest, KindTextsReadBack) {
  for (StageRunKind k : {StageRunKind::Solution, StageRunKind::NoRope, StageRunKind::WithoutRope}) {
    StageRunKind back = StageRunKind::Solution;
    ASSERT_TRUE(ParseStageRunKind(ToString(k), &back)) << ToString(k);
    EXPECT_EQ(back, k);
  }
  StageRunKind k = StageRunKind::NoRope;
  EXPECT_FALSE(ParseStageRunKind("solved", &k));
  EXPECT_EQ(k, StageRunKind::NoRope);
}

}  // namespace
}  // namespace Vorn
