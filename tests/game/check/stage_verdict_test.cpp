// The pass rule: won by the solution laid in full, lost in every other run, nothing logged.
#include "game/check/stage_verdict.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

const std::vector<CheckRope> kSolution = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}};

StageRunVerdict Run(size_t planIndex, bool won, bool decided = true) {
  StageRunVerdict v;
  v.run = PlanStageRuns(kSolution).at(planIndex);
  v.decided = decided;
  v.won = decided && won;
  v.frame = decided ? 100 : -1;
  v.ropesLaid = static_cast<int>(v.run.ropes.size());
  return v;
}

// The four runs of kSolution as a good puzzle ends them.
StageVerdict Good() {
  StageVerdict s;
  s.name = "S";
  s.solution = kSolution;
  s.runs = {Run(0, true), Run(1, false), Run(2, false), Run(3, false)};
  return s;
}

struct ReasonCase {
  const char* what;
  void (*spoil)(StageVerdict&);
  std::vector<std::string> reasons;
};

void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.what; }

class StageVerdictTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(StageVerdictTest, Reasons) {
  StageVerdict s = Good();
  GetParam().spoil(s);
  EXPECT_EQ(s.Reasons(), GetParam().reasons);
  EXPECT_EQ(s.Passed(), GetParam().reasons.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageVerdictTest,
    ::testing::Values(
        ReasonCase{"good", [](StageVerdict&) {}, {}},
        ReasonCase{"solution lost", [](StageVerdict& s) { s.runs[0].won = false; }, {"solution: lost"}},
        ReasonCase{"budget refused a solution rope",
                   [](StageVerdict& s) { s.runs[0].ropesLaid = 1; },
                   {"solution: only 1 of 2 ropes could be laid"}},
        ReasonCase{"won with no rope", [](StageVerdict& s) { s.runs[1].won = true; }, {"won with no rope"}},
        ReasonCase{"won without a rope", [](StageVerdict& s) { s.runs[3].won = true; }, {"without Pin2-Pin3: won"}},
        ReasonCase{"never decided",
                   [](StageVerdict& s) { s.runs[2] = Run(2, false, false); },
                   {"without Pin1-Pin2: the run was not decided"}},
        ReasonCase{"error line", [](StageVerdict& s) { s.runs[1].errors = {"boom"}; }, {"no rope: error: boom"}},
        ReasonCase{"layout problem",
                   [](StageVerdict& s) {
                     s.problems = {"the stage has no goal"};
                     s.runs.clear();
                   },
                   {"the stage has no goal"}}));

}  // namespace
}  // namespace Vorn
