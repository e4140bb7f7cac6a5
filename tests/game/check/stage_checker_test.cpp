// Stages played through the main game: a puzzle passes; a stage won with no rope, or with a
// recorded rope left out, fails; a stage without its parts fails before any play.
#include "game/check/stage_checker.h"

#include <gtest/gtest.h>

#include "check_content.h"

namespace Vorn::check_test {
namespace {

bool HasReason(const StageVerdict& v, const std::string& part) {
  for (const std::string& r : v.Reasons())
    if (r.find(part) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

StageVerdict Check(const CheckContent& content, const std::string& name) {
  StageCheckOptions options;
  options.contentRoot = content.root();
  return CheckStage(StageSource::Named(name), options);
}

TEST(StageCheckerTest, APuzzleWonByItsSolutionAndLostWithoutPasses) {
  CheckContent content;
  const StageVerdict v = Check(content, "Stage001");
  EXPECT_TRUE(v.Passed()) << Joined(v.Reasons());
  EXPECT_EQ(v.name, "Stage001");
  EXPECT_EQ(v.solution, (std::vector<CheckRope>{{"Pin1", "Pin2"}}));
  ASSERT_EQ(v.runs.size(), 2u);
  const StageRunVerdict& solved = v.runs[0];
  EXPECT_EQ(solved.run.kind, StageRunKind::Solution);
  EXPECT_TRUE(solved.decided && solved.won);
  EXPECT_GT(solved.frame, 60) << "won before the character could walk to the goal";
  EXPECT_EQ(solved.ropesLaid, 1);
  // The rope spans the two pins, (-4.45, -3.08) to (4.3, -2.6): about 8.76 of the 20 budget.
  EXPECT_NEAR(solved.ropeSpent, 8.76f, 0.3f);
  EXPECT_NEAR(solved.ropeLeft, 20.0f - solved.ropeSpent, 1e-3f);
  const StageRunVerdict& none = v.runs[1];
  EXPECT_EQ(none.run.kind, StageRunKind::NoRope);
  EXPECT_TRUE(none.decided);
  EXPECT_FALSE(none.won);
  EXPECT_EQ(none.ropesLaid, 0);
  EXPECT_FLOAT_EQ(none.ropeLeft, 20.0f);
}

TEST(StageCheckerTest, AStageWonWithNoRopeFails) {
  CheckContent content;
  nlohmann::json stage = content.Stage001();
  // One ground under the whole walk: the gap is gone.
  CheckContent::Component(stage, "Vorn.StageScenery")["fields"]["pieces"] = {
      {{"name", "Ground"}, {"kind", "ground"}, {"position", {0, -8}}, {"size", {60, 10}}}};
  content.AddStage("Flat", stage);
  const StageVerdict v = Check(content, "Flat");
  EXPECT_FALSE(v.Passed());
  EXPECT_EQ(v.Reasons(), std::vector<std::string>{"won with no rope"});
}

TEST(StageCheckerTest, AStageWonWithARecordedRopeLeftOutFails) {
  CheckContent content;
  nlohmann::json stage = content.Stage001();
  // A second rope high above the walk: recorded, never needed.
  CheckContent::AddPin(stage, "Pin3", -2.0f, 8.0f);
  CheckContent::AddPin(stage, "Pin4", 2.0f, 8.0f);
  CheckContent::Solution(stage).push_back({"Pin3", "Pin4"});
  content.AddStage("Spare", stage);
  const StageVerdict v = Check(content, "Spare");
  EXPECT_EQ(v.Reasons(), std::vector<std::string>{"without Pin3-Pin4: won"});
  ASSERT_EQ(v.runs.size(), 4u);
  EXPECT_TRUE(v.runs[0].won);
  EXPECT_EQ(v.runs[0].ropesLaid, 2);
  EXPECT_FALSE(v.runs[2].won) << "without the rope over the gap";
}

struct BrokenCase {
  const char* what;
  void (*spoil)(nlohmann::json&);
  const char* reason;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

class BrokenStageTest : public ::testing::TestWithParam<BrokenCase> {};

// Checked as a template file on its own: the editor's way, no master entry needed.
TEST_P(BrokenStageTest, FailsWithTheReasonAndIsNotPlayed) {
  CheckContent content;
  nlohmann::json stage = content.Stage001();
  GetParam().spoil(stage);
  content.AddStage("Broken", stage);
  StageCheckOptions options;
  options.contentRoot = content.root();
  const StageVerdict v = CheckStage(StageSource::File(content.StageFile("Broken")), options);
  EXPECT_EQ(v.name, "Broken");
  EXPECT_TRUE(HasReason(v, GetParam().reason)) << Joined(v.Reasons());
  EXPECT_TRUE(v.runs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BrokenStageTest,
    ::testing::Values(
        BrokenCase{"no goal", [](nlohmann::json& s) { CheckContent::RemoveChild(s, "Goal"); }, "the stage has no goal"},
        BrokenCase{"no start point",
                   [](nlohmann::json& s) {
                     CheckContent::RemoveChild(s, "PlayerStartPoint");
                     CheckContent::Component(s, "Vorn.StageController")["fields"].erase("playerStartPointTr");
                   },
                   "the stage has no start point"},
        BrokenCase{"no pins",
                   [](nlohmann::json& s) { CheckContent::Child(s, "Pins")["children"] = nlohmann::json::array(); },
                   "the stage has no pins"},
        BrokenCase{
            "solution names a missing pin",
            [](nlohmann::json& s) { CheckContent::Solution(s) = nlohmann::json::parse(R"([["Pin1", "Pin9"]])"); },
            "solution rope 1 (Pin1-Pin9) names no pin of the stage: 'Pin9'"},
        BrokenCase{"no solution",
                   [](nlohmann::json& s) {
                     auto& c = s["components"];
                     for (auto it = c.begin(); it != c.end(); ++it)
                       if ((*it)["type"] == "Vorn.StageSolution") {
                         c.erase(it);
                         break;
                       }
                   },
                   "no recorded solution"},
        // Regression: such stages passed, their ropes unbreakable or won by how a weak rope settled.
        BrokenCase{"empty strength table",
                   [](nlohmann::json& s) {
                     CheckContent::Component(s, "Vorn.StageController")["fields"]["ropeStrengthAsset"] =
                         nlohmann::json::array();
                   },
                   "the rope-strength table is empty"},
        BrokenCase{"strength below one",
                   [](nlohmann::json& s) {
                     CheckContent::Component(s, "Vorn.StageController")["fields"]["ropeStrengthAsset"] =
                         nlohmann::json::parse(R"([{"lengthThreshold": 0, "strength": 0.5}])");
                   },
                   "rope-strength row 1 has strength 0.5, below 1"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
}  // namespace Vorn::check_test
