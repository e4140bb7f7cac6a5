// What the `vorn` program says when it cannot start: each message names what is wrong and nothing
// else comes before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramRun;

// Regression: a missing content folder was reported as "the scenes there are: RopeLab".
TEST(VornMessagesTest, AMissingContentFolderIsSaidToBeMissing) {
  testing_support::TempDir dir;
  const std::filesystem::path gone = dir.path() / "no-content";
  const ProgramRun run = testing_support::RunProgram(
      VORN_PROGRAM, {"--headless", "--content-dir", gone.string(), "--data-dir", dir.path().string()}, true);
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find("The content folder " + gone.string() + " does not exist"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("the scenes there"), std::string::npos) << run.out;
}

// Regression: SDL's "XDG_RUNTIME_DIR" complaint came before the no-display message.
TEST(VornMessagesTest, AWindowWithoutADisplayIsOneLine) {
  testing_support::TempDir dir;
  const ProgramRun run = testing_support::RunProgram(
      "/usr/bin/env", {"-u", "SDL_VIDEODRIVER", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR",
                       VORN_PROGRAM, "--frames", "2", "--data-dir", dir.path().string()},
      true);
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_EQ(run.out.rfind("[ERROR] RenderDevice: no display to open a window on", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find("XDG_RUNTIME_DIR"), std::string::npos) << run.out;
}

}  // namespace
