// The `vorn` program's --language switch: a known language runs, anything else is refused first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the program once per row and checks the exit code: 0 for ja, 1 for an unknown language, a
// missing value or the switch given twice. Standard error is kept, so the refusals too must come
// without an [ERROR] line.
TEST(VornLanguageSwitchTest, TakesOnlyAKnownLanguageOnce) {
  testing_support::TempDir data;
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "2", "--data-dir", data.path().string(), "--language", "ja"}, 0},
      {{"--headless", "--language", "xx"}, 1},
      {{"--headless", "--language"}, 1},
      {{"--headless", "--language", "en", "--language", "ja"}, 1},
  };
  for (const Case& c : cases) {
    const auto run = testing_support::RunProgram(VORN_PROGRAM, c.args, true);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_EQ(run.out.find("[ERROR]"), std::string::npos) << run.out;
  }
}

}  // namespace
