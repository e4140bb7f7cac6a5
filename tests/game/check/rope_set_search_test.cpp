// The search's sets: only ropes the game would tie, within the budget together, one rope per pair
// of pins, and no set that holds a smaller winner.
#include "game/check/rope_set_search.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Four pins on a line, 4 apart: A(0) B(4) C(8) D(12).
const std::vector<SearchPin> kLine = {{"A", {0, 0}}, {"B", {4, 0}}, {"C", {8, 0}}, {"D", {12, 0}}};

std::vector<std::string> Names(const std::vector<CandidateRope>& ropes) {
  std::vector<std::string> out;
  for (const CandidateRope& r : ropes) out.push_back(kLine[static_cast<size_t>(r.from)].name + kLine[static_cast<size_t>(r.to)].name);
  return out;
}

struct ReachCase {
  const char* what;
  RopeLimits limits;
  std::vector<std::string> ropes;
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

class ReachableRopesTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachableRopesTest, OrderedPairsWithinReach) {
  EXPECT_EQ(Names(ReachableRopes(kLine, GetParam().limits)), GetParam().ropes);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReachableRopesTest,
    ::testing::Values(
        ReachCase{"the single limit", {20, 4}, {"AB", "BA", "BC", "CB", "CD", "DC"}},
        // A rope exactly at the limit is tied, as the game ties it.
        ReachCase{"two gaps", {20, 8}, {"AB", "AC", "BA", "BC", "BD", "CA", "CB", "CD", "DB", "DC"}},
        ReachCase{"a budget below the single limit", {5, 9}, {"AB", "BA", "BC", "CB", "CD", "DC"}},
        ReachCase{"nothing in reach", {20, 3.9f}, {}}));

std::vector<std::vector<std::string>> SetNames(const std::vector<CandidateRope>& c,
                                               const std::vector<RopeSetIndices>& sets) {
  std::vector<std::vector<std::string>> out;
  for (const RopeSetIndices& s : sets) {
    std::vector<std::string> names;
    for (int i : s) names.push_back(Names({c[static_cast<size_t>(i)]}).front());
    out.push_back(names);
  }
  return out;
}

TEST(RopeSetsOfSizeTest, TheBudgetBoundsTheWholeSetAndNoPairIsJoinedTwice) {
  const std::vector<CandidateRope> c = OneWayRopes(ReachableRopes(kLine, {20, 8}), kLine, {-1, 0});
  ASSERT_EQ(Names(c), (std::vector<std::string>{"AB", "AC", "BC", "BD", "CD"}));
  // 4 + 4 = 8 fits a budget of 8; 4 + 8 does not.
  EXPECT_EQ(SetNames(c, RopeSetsOfSize(c, 2, 8, {})),
            (std::vector<std::vector<std::string>>{{"AB", "BC"}, {"AB", "CD"}, {"BC", "CD"}}));
  EXPECT_TRUE(RopeSetsOfSize(c, 3, 11.9f, {}).empty());
  EXPECT_EQ(SetNames(c, RopeSetsOfSize(c, 3, 12, {})), (std::vector<std::vector<std::string>>{{"AB", "BC", "CD"}}));
  // Both ways round, a rope and its reverse never share a set.
  const std::vector<CandidateRope> both = ReachableRopes(kLine, {20, 4});
  for (const RopeSetIndices& s : RopeSetsOfSize(both, 2, 20, {})) {
    const CandidateRope& a = both[static_cast<size_t>(s[0])];
    const CandidateRope& b = both[static_cast<size_t>(s[1])];
    EXPECT_FALSE(a.from == b.to && a.to == b.from) << Names({a}).front() << " with " << Names({b}).front();
  }
}

TEST(RopeSetsOfSizeTest, ASetHoldingAWinnerIsLeftOutWhereverItsRopesSit) {
  const std::vector<CandidateRope> c = OneWayRopes(ReachableRopes(kLine, {20, 8}), kLine, {-1, 0});
  // AB + CD won (indices 0 and 4): AB BC CD and AB BD CD hold it; AB AC BC does not.
  const std::vector<RopeSetIndices> winners = {{0, 4}};
  const auto sets = SetNames(c, RopeSetsOfSize(c, 3, 100, winners));
  EXPECT_EQ(sets, (std::vector<std::vector<std::string>>{{"AB", "AC", "BC"}, {"AB", "AC", "BD"}, {"AB", "BC", "BD"},
                                                        {"AC", "BC", "BD"}, {"AC", "BC", "CD"}, {"AC", "BD", "CD"},
                                                        {"BC", "BD", "CD"}}));
  // A won single rope takes out every set with it.
  const auto pairs = SetNames(c, RopeSetsOfSize(c, 2, 100, {{1}}));
  EXPECT_EQ(pairs.size(), 6u) << "every pair of the other four ropes, none with AC";
  for (const auto& s : pairs) EXPECT_TRUE(s[0] != "AC" && s[1] != "AC");
}

TEST(OneWayRopesTest, EachPairIsLaidFromThePinNearerTheStart) {
  const std::vector<CandidateRope> all = ReachableRopes(kLine, {20, 4});
  EXPECT_EQ(Names(OneWayRopes(all, kLine, {-5, 0})), (std::vector<std::string>{"AB", "BC", "CD"}));
  EXPECT_EQ(Names(OneWayRopes(all, kLine, {20, 0})), (std::vector<std::string>{"BA", "CB", "DC"}));
}

TEST(RopeSetsTest, CostAndRopesFollowTheCandidates) {
  const std::vector<CandidateRope> c = ReachableRopes(kLine, {20, 8});
  const RopeSetIndices set = {1, 4};  // AC, BD
  EXPECT_FLOAT_EQ(RopeSetCost(c, set), 16.0f);
  EXPECT_EQ(RopeSetRopes(kLine, c, set), (std::vector<CheckRope>{{"A", "C"}, {"B", "D"}}));
}

}  // namespace
}  // namespace Vorn
