// The built `vorn` program, run for the tests of its command line.
#pragma once

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace testing_support {

/// Runs the game program (VORN_PROGRAM, this test executable's build of it) with `args`;
/// standard error is kept only when `withErrors`.
inline ProgramRun RunVorn(const std::vector<std::string>& args, bool withErrors = false) {
  return RunProgram(VORN_PROGRAM, args, withErrors);
}

}  // namespace testing_support
