// Runs from one opened stage: each starts where the opening left it, whatever the run before did,
// and a perturbed replay still plays the whole run.
#include "game/check/stage_snapshot_player.h"

#include <gtest/gtest.h>

#include "check_content.h"
#include "game/check/stage_solver.h"
#include "platform/process/processes.h"

namespace Vorn::check_test {
namespace {

// Plays rope sets on an opened stage and compares the verdicts, then checks the text form in which
// a rope set is passed as an argument. The player opens its stage on construction and keeps any
// failure in problems(), so the tests look there before they call Play.
TEST(StageSnapshotPlayerTest, EachRunStartsFromTheOpenedStage) {
  CheckContent content;
  StageCheckOptions options;
  options.contentRoot = content.root();
  StageSnapshotPlayer player(StageSource::Named("Stage001"), options, platform::SystemProcesses());
  ASSERT_TRUE(player.problems().empty()) << player.problems().front();
  ASSERT_EQ(player.solution(), (std::vector<CheckRope>{{"Pin1", "Pin2"}}));
  const StageRunVerdict won = player.Play(player.solution());
  // Laying nothing must still end in a decided loss, not in an undecided run.
  const StageRunVerdict none = player.Play({});
  // A rope laid, a run won and a run lost before must leave nothing for the next run.
  const StageRunVerdict again = player.Play(player.solution());
  EXPECT_TRUE(won.decided && won.won);
  EXPECT_EQ(won.ropesLaid, 1);
  EXPECT_TRUE(none.decided && !none.won);
  EXPECT_EQ(again.won, won.won);
  // The end frame and the rope left are compared as well as the result, since leftover state could
  // shift them and still let the run win.
  EXPECT_EQ(again.frame, won.frame);
  EXPECT_FLOAT_EQ(again.ropeLeft, won.ropeLeft);
  // front() on an empty list is undefined, so the message picks whichever list has an error; it is
  // evaluated only when the check fails.
  EXPECT_TRUE(won.errors.empty() && none.errors.empty()) << (won.errors.empty() ? none.errors : won.errors).front();
  RunPerturbation slow;
  slow.dragMoves = 45;
  slow.framesBeforeStart = 60;
  const StageRunVerdict late = player.Play(player.solution(), slow);
  // The frame is not compared here, as 45 drag moves and 60 frames of waiting may move the end.
  EXPECT_TRUE(late.decided && late.won);
}

TEST(StageSnapshotPlayerTest, AStageThatCannotOpenHasItsReasonAndPlaysNothing) {
  CheckContent content;
  StageCheckOptions options;
  options.contentRoot = content.root();
  StageSnapshotPlayer player(StageSource::Named("Missing"), options, platform::SystemProcesses());
  ASSERT_FALSE(player.problems().empty());
  const StageRunVerdict run = player.Play({{"Pin1", "Pin2"}});
  EXPECT_FALSE(run.decided);
  EXPECT_FALSE(run.errors.empty());
}

struct SetTextCase {
  const char* text;
  // nullopt means the text must be refused.
  std::optional<std::vector<CheckRope>> ropes;
};

class RopeSetArgumentTest : public ::testing::TestWithParam<SetTextCase> {};

TEST_P(RopeSetArgumentTest, Reads) {
  EXPECT_EQ(ParseRopeSetArgument(GetParam().text), GetParam().ropes);
  // Accepted texts must also be written back exactly, so reading and writing stay inverse.
  if (GetParam().ropes) {
    EXPECT_EQ(RopeSetArgument(*GetParam().ropes), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RopeSetArgumentTest,
    ::testing::Values(SetTextCase{"Pin1>Pin2", std::vector<CheckRope>{{"Pin1", "Pin2"}}},
                      SetTextCase{"Pin1>Pin2,Pin2>Pin3", std::vector<CheckRope>{{"Pin1", "Pin2"}, {"Pin2", "Pin3"}}},
                      SetTextCase{"", std::nullopt}, SetTextCase{"Pin1", std::nullopt},
                      SetTextCase{"Pin1>", std::nullopt}, SetTextCase{">Pin2", std::nullopt},
                      SetTextCase{"Pin1>Pin2,", std::nullopt}, SetTextCase{"A>B>C", std::nullopt}));

TEST(RopeSetArgumentTest, PinNamesThatCannotBeWrittenAreNamed) {
  EXPECT_FALSE(PinNameProblem("Pin 1"));
  // These two characters separate pins and ropes in the argument, so a name containing one could
  // not be read back. A space is no separator and is allowed.
  EXPECT_TRUE(PinNameProblem("Pin>1"));
  EXPECT_TRUE(PinNameProblem("Pin,1"));
  EXPECT_TRUE(PinNameProblem(""));
}

}  // namespace
}  // namespace Vorn::check_test
