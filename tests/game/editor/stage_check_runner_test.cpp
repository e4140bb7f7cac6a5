// The checker's verdict as the editor reads it, and a missing checker said as such.
#include "game/editor/stage_check_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace Vorn::editor_test {
namespace {

TEST(StageCheckRunnerTest, ReadsTheFirstStageLineOfTheOutput) {
  const std::string out =
      "{\"master\": true, \"pass\": true, \"problems\": []}\n"
      "not json\n"
      "{\"stage\":\"Stage004\",\"stageNo\":4,\"pass\":false,\"reasons\":[\"won with no rope\"],\"problems\":[\"no "
      "goal\"],\"solution\":[],\"runs\":[{\"run\":\"solution\",\"result\":\"won\",\"frame\":312,\"ropeSpent\":12.5,"
      "\"ropeLeft\":7.5},{\"run\":\"no rope\",\"result\":null,\"frame\":0,\"ropeSpent\":0,\"ropeLeft\":20}]}\n";
  StageCheckVerdict v;
  std::string error;
  ASSERT_TRUE(ParseStageCheckOutput(out, &v, &error)) << error;
  EXPECT_FALSE(v.pass);
  EXPECT_EQ(v.reasons, (std::vector<std::string>{"won with no rope", "no goal"}));
  ASSERT_EQ(v.runs.size(), 2u);
  EXPECT_EQ(v.runs[0].label, "solution");
  EXPECT_EQ(v.runs[0].result, "won");
  EXPECT_EQ(v.runs[0].frame, 312);
  EXPECT_FLOAT_EQ(v.runs[0].ropeSpent, 12.5f);
  EXPECT_EQ(v.runs[1].result, "undecided");
}

TEST(StageCheckRunnerTest, OutputWithoutAStageLineIsNoVerdict) {
  StageCheckVerdict v;
  std::string error;
  EXPECT_FALSE(ParseStageCheckOutput("{\"master\": true}\n\n", &v, &error));
  EXPECT_FALSE(error.empty());
}

TEST(StageCheckRunnerTest, AMissingProgramIsNotBuiltAndStartsNothing) {
  StageCheckRunner runner("/nonexistent/vorn-stage");
  runner.Start("{}", "/tmp");
  EXPECT_EQ(runner.state(), StageCheckRunner::State::NotBuilt);
  runner.Poll();
  EXPECT_EQ(runner.state(), StageCheckRunner::State::NotBuilt);
}

// A stand-in checker: a script that insists on the argument vector the editor promises and
// prints a verdict naming the file it was given.
std::filesystem::path WriteFakeChecker(const testing_support::TempDir& dir, const std::string& body) {
  const std::filesystem::path p = dir.path() / "vorn-stage";
  std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  return p;
}

TEST(StageCheckRunnerTest, RunsTheCheckerOnACopyOfTheTemplateAndReadsItsVerdict) {
  testing_support::TempDir dir;
  const auto program =
      WriteFakeChecker(dir,
                       "[ \"$1 $2 $3 $5\" = \"check --json --content-dir --stage-file\" ] || exit 2\n"
                       "[ \"$4\" = \"/content dir\" ] || exit 3\n"
                       "grep -q Pin1 \"$6\" || exit 4\n"
                       "echo '{\"stage\":\"edited\",\"pass\":true,\"reasons\":[],\"problems\":[],\"runs\":[]}'");
  StageCheckRunner runner(program);
  runner.Start("{\"name\": \"Pin1\"}", "/content dir");
  ASSERT_EQ(runner.state(), StageCheckRunner::State::Running);
  runner.Wait();
  ASSERT_EQ(runner.state(), StageCheckRunner::State::Done) << runner.error();
  EXPECT_TRUE(runner.verdict().pass);
}

TEST(StageCheckRunnerTest, ACheckerThatPrintsNoVerdictFailsWithItsExitCode) {
  testing_support::TempDir dir;
  StageCheckRunner runner(WriteFakeChecker(dir, "exit 5"));
  runner.Start("{}", "/tmp");
  runner.Wait();
  EXPECT_EQ(runner.state(), StageCheckRunner::State::Failed);
  EXPECT_NE(runner.error().find("exit code 5"), std::string::npos) << runner.error();
}

}  // namespace
}  // namespace Vorn::editor_test
