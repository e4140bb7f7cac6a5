// The `vorn` program's --seed switch: the random-stage generator takes it at boot and the run logs
// it; a bad value is refused before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/vorn_program.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::RunVorn;

TEST(VornSeedSwitchTest, TheRunLogsTheSeedItWasGiven) {
  testing_support::TempDir data;
  const ProgramRun run = RunVorn({"--headless", "--seed", "1234567", "--frames", "3", "--data-dir", data.path().string()}, true);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("MasterDataManager: random stage seed 1234567"), std::string::npos) << run.out;
  EXPECT_NE(RunVorn({"--help"}).out.find("--seed N"), std::string::npos);
}

TEST(VornSeedSwitchTest, ABadSeedIsRefused) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--headless", "--seed"}, {"--headless", "--seed", "-1"}, {"--headless", "--seed", "12x"},
           {"--headless", "--seed", "99999999999999999999"}, {"--headless", "--seed", "1", "--seed", "2"}})
    EXPECT_EQ(RunVorn(args).exitCode, 1) << args.back();
}

}  // namespace
