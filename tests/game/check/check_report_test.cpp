// The report: JSON lines that read back and carry every field, and the table's reasons.
#include "game/check/check_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Vorn {
namespace {

StageVerdict Sample() {
  StageVerdict s;
  s.name = "Stage007";
  s.stageNo = 7;
  s.solution = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}};
  const std::vector<StageRun> plan = PlanStageRuns(s.solution);
  for (size_t i = 0; i < plan.size(); ++i) {
    StageRunVerdict v;
    v.run = plan[i];
    v.decided = true;
    v.won = i == 0 || i == 3;  // the last left-out run wins: not minimal
    v.frame = 100 + static_cast<long>(i);
    v.ropesLaid = static_cast<int>(plan[i].ropes.size());
    v.ropeSpent = 12.5f;
    v.ropeLeft = 7.5f;
    s.runs.push_back(v);
  }
  s.runs[2].errors = {"StageManager: something \"quoted\""};
  return s;
}

TEST(CheckReportTest, AStageLineCarriesItsFields) {
  const nlohmann::json j = nlohmann::json::parse(StageVerdictJson(Sample()));
  EXPECT_EQ(j["stage"], "Stage007");
  EXPECT_EQ(j["stageNo"], 7);
  EXPECT_EQ(j["pass"], false);
  EXPECT_EQ(j["reasons"],
            nlohmann::json({"without Pin1-Pin2: error: StageManager: something \"quoted\"", "without Pin2-Pin3: won"}));
  EXPECT_EQ(j["solution"].dump(), R"([["Pin1","Pin2"],["Pin2","Pin3"]])");
  ASSERT_EQ(j["runs"].size(), 4u);
  const nlohmann::json& r = j["runs"][2];
  EXPECT_EQ(r["run"], "without Pin1-Pin2");
  EXPECT_EQ(r["kind"], "without-rope");
  EXPECT_EQ(r["leftOut"], 0);
  EXPECT_EQ(r["ropes"].dump(), R"([["Pin2","Pin3"]])");
  EXPECT_EQ(r["result"], "lost");
  EXPECT_EQ(r["frame"], 102);
  EXPECT_EQ(r["ropesLaid"], 1);
  EXPECT_DOUBLE_EQ(r["ropeSpent"].get<double>(), 12.5);
  EXPECT_DOUBLE_EQ(r["ropeLeft"].get<double>(), 7.5);
  EXPECT_TRUE(j["runs"][0]["leftOut"].is_null());
}

TEST(CheckReportTest, ALineReadsBackToTheSameVerdict) {
  const StageVerdict s = Sample();
  const std::string line = StageVerdictJson(s);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto back = ParseStageVerdictJson(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(StageVerdictJson(*back), line);
  EXPECT_EQ(back->Reasons(), s.Reasons());
}

TEST(CheckReportTest, OtherTextIsNoVerdict) {
  for (const char* text : {"", "ok", "{}", "[1]", R"({"stage": 3})", R"({"master": true, "problems": []})"})
    EXPECT_FALSE(ParseStageVerdictJson(text)) << text;
}

TEST(CheckReportTest, TheTableListsEachFailingStagesReasonsAndCounts) {
  StageVerdict good = Sample();
  good.name = "Stage001";
  good.stageNo = 1;
  good.runs[2].errors.clear();
  good.runs[3].won = false;
  const std::string table = FormatCheckTable({good, Sample()}, {"stage number 3 is missing"});
  EXPECT_NE(table.find("master: stage number 3 is missing\n"), std::string::npos) << table;
  EXPECT_NE(table.find("Stage001      pass"), std::string::npos) << table;
  EXPECT_NE(table.find("Stage007      FAIL"), std::string::npos) << table;
  EXPECT_NE(table.find("       - without Pin2-Pin3: won\n"), std::string::npos) << table;
  EXPECT_NE(table.find("2 stages: 1 passed, 1 failed; the master has 1 problem\n"), std::string::npos) << table;
}

}  // namespace
}  // namespace Vorn
