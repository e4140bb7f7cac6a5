// The stored verdict: its file reads back as written, a damaged one is refused, and the pass rule
// fails a stage for a cheaper or smaller winning set and for a lost replay only.
#include "game/check/stage_search_verdict.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Pushes one sample verdict through the writer, the parser and the pass rule. The sample is built
// anew on each call, so a test can change its copy freely. The round trip writes it, reads it and
// writes it again; the damage cases edit the written text before it is parsed. The rule cases keep
// the sample's solution of three ropes at 24.1 and swap in their own wins and replays.
StageSearchVerdict SearchVerdictSample() {
  StageSearchVerdict v;
  v.stage = "Stage035";
  v.stageHash = "0123456789abcdef0123456789abcdef";
  v.simulationVersion = 3;
  v.solution = {{"Pin5", "Pin7"}, {"Pin1", "Pin2"}, {"Pin2", "Pin3"}};
  v.solutionCost = 24.1f;
  v.setsPlayed = 412;
  v.largestSet = 3;
  v.wins = {{{{"Pin1", "Pin2"}, {"Pin2", "Pin3"}}, 16.1f}, {{{"Pin7", "Pin5"}, {"Pin1", "Pin2"}, {"Pin2", "Pin3"}}, 24.1f}};
  // One replay won, one decided but lost, and one undecided with frame -1, so the round trip
  // carries each outcome.
  v.replays = {{"quick drags", true, true, 851}, {"window 30 Hz, seed 4", true, false, 300}, {"slow drags", false, false, -1}};
  return v;
}

TEST(StageSearchVerdictTest, TheFileReadsBackAsWrittenAndWritesTheSameBytes) {
  const std::string text = StageSearchVerdictJson(SearchVerdictSample());
  ASSERT_EQ(text.back(), '\n');
  const std::optional<StageSearchVerdict> back = ParseStageSearchVerdictJson(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->stage, "Stage035");
  EXPECT_EQ(back->stageHash, SearchVerdictSample().stageHash);
  EXPECT_EQ(back->simulationVersion, 3);
  EXPECT_EQ(back->solution, SearchVerdictSample().solution);
  // The cost passes through decimal text, so it is compared with a tolerance.
  EXPECT_NEAR(back->solutionCost, 24.1f, 1e-3f);
  EXPECT_EQ(back->setsPlayed, 412);
  ASSERT_EQ(back->wins.size(), 2u);
  EXPECT_EQ(back->wins[0].ropes, SearchVerdictSample().wins[0].ropes);
  ASSERT_EQ(back->replays.size(), 3u);
  EXPECT_TRUE(back->replays[0].won);
  EXPECT_TRUE(back->replays[1].decided);
  EXPECT_FALSE(back->replays[1].won);
  EXPECT_FALSE(back->replays[2].decided);
  EXPECT_EQ(back->replays[2].label, "slow drags");
  // Comparing the whole text also covers what is not checked above, such as the second win, the
  // costs of the wins and the replay frames.
  EXPECT_EQ(StageSearchVerdictJson(*back), text) << "a committed verdict must not change when written again";
}

class DamagedVerdictTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(DamagedVerdictTest, IsRefused) {
  std::string text = StageSearchVerdictJson(SearchVerdictSample());
  const auto [from, to] = GetParam();
  const size_t at = text.find(from);
  // If the writer's format changes, this stops the case here; replace() at npos would throw
  // instead.
  ASSERT_NE(at, std::string::npos) << from;
  // Replaces the first match and leaves the rest intact, so a single wrong key, type or bracket
  // must be enough to refuse the text. The Pin5 case gives one rope three pins.
  text.replace(at, std::string(from).size(), to);
  EXPECT_FALSE(ParseStageSearchVerdictJson(text)) << text;
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedVerdictTest,
                         ::testing::Values(std::pair{"\"stageHash\"", "\"hash\""},
                                           std::pair{"\"simulationVersion\": 3", "\"simulationVersion\": \"3\""},
                                           std::pair{"\"won\"", "\"maybe\""}, std::pair{"\"cost\"", "\"price\""},
                                           std::pair{"\"Pin5\",", "\"Pin5\", \"Pin6\","}, std::pair{"{", "["}));

struct RuleCase {
  const char* what;
  std::vector<FoundRopeSet> wins;
  std::vector<ReplayOutcome> replays;
  float margin;
  std::vector<std::string> reasonStarts;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class SearchVerdictRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SearchVerdictRuleTest, Reasons) {
  StageSearchVerdict v = SearchVerdictSample();
  v.wins = GetParam().wins;
  v.replays = GetParam().replays;
  std::vector<std::string> starts;
  // Cuts each reason at its first colon, so the details after it can change freely. A reason
  // without a colon is kept whole.
  for (const std::string& r : SearchVerdictReasons(v, GetParam().margin)) starts.push_back(r.substr(0, r.find(':')));
  EXPECT_EQ(starts, GetParam().reasonStarts);
}

const std::vector<CheckRope> kTwo = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}};
const std::vector<CheckRope> kFour = {{"Pin1", "Pin4"}, {"Pin4", "Pin2"}, {"Pin2", "Pin6"}, {"Pin6", "Pin3"}};
// The solution's pins each way round, in another order: the solution itself.
const std::vector<CheckRope> kSolutionTurned = {{"Pin2", "Pin1"}, {"Pin3", "Pin2"}, {"Pin7", "Pin5"}};
const ReplayOutcome kWon{"quick drags", true, true, 800};

// Against 24.1 with a margin of 1.0, a four-rope set at 22.9 saves 1.2 and fails the stage, while
// one at 23.2 saves 0.9 and passes. Two ropes fail it even at 24.9, because fewer ropes count
// whatever they cost.
INSTANTIATE_TEST_SUITE_P(
    Rule, SearchVerdictRuleTest,
    ::testing::Values(
        RuleCase{"only the solution", {{kSolutionTurned, 24.1f}}, {kWon}, 1.0f, {}},
        RuleCase{"fewer ropes, dearer", {{kTwo, 24.9f}}, {kWon}, 1.0f, {"a set of fewer ropes wins"}},
        RuleCase{"more ropes, cheaper by more than the margin", {{kFour, 22.9f}}, {kWon}, 1.0f, {"a cheaper set wins"}},
        RuleCase{"more ropes, cheaper within the margin", {{kFour, 23.2f}}, {kWon}, 1.0f, {}},
        RuleCase{"more ropes, dearer", {{kFour, 26.0f}}, {kWon}, 0.0f, {}},
        RuleCase{"a replay lost and one undecided",
                 {},
                 {kWon, {"slow drags", true, false, 300}, {"start after 2 s", false, false, -1}},
                 1.0f,
                 {"the solution lost when replayed with slow drags",
                  "the solution was not decided when replayed with start after 2 s"}}));

}  // namespace
}  // namespace Vorn
