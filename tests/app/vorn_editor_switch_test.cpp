// The `vorn` program's --editor switch: listed in the help, checked before the engine starts, and
// a headless editor run that opens and exits cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/vorn_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunVorn;

TEST(VornEditorSwitchTest, TheHelpListsIt) {
  const ProgramRun run = RunVorn({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--editor [NAME]"), std::string::npos) << run.out;
}

struct BadCase {
  const char* what;
  std::vector<std::string> args;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class VornEditorBadSwitchTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(VornEditorBadSwitchTest, IsRefusedBeforeAnythingRuns) { EXPECT_EQ(RunVorn(GetParam().args).exitCode, 1); }

INSTANTIATE_TEST_SUITE_P(Args, VornEditorBadSwitchTest,
                         ::testing::Values(BadCase{"a name climbing out", {"--headless", "--editor", "../Stage001"}},
                                           BadCase{"twice", {"--headless", "--editor", "--editor"}},
                                           BadCase{"with another scene",
                                                   {"--headless", "--editor", "Stage001", "--scene", "GuiLab"}}));

TEST(VornEditorSwitchTest, AHeadlessEditorRunOpensTheStageAndExits) {
  testing_support::TempDir data;
  const ProgramRun run =
      RunVorn({"--headless", "--editor", "Stage004", "--frames", "5", "--data-dir", data.path().string()}, true);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(run.out.find("[WARN]"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("[ERROR]"), std::string::npos) << run.out;
  // A stage that is not there is said so, and nothing opens in its place.
  const ProgramRun missing =
      RunVorn({"--headless", "--editor", "NoSuchStage", "--frames", "5", "--data-dir", data.path().string()}, true);
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.out.find("Cannot open NoSuchStage"), std::string::npos) << missing.out;
}

}  // namespace
