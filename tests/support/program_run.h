// Runs one of our programs as CI and players do, for the tests of its command line.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;  ///< -1 when it could not be started or did not exit normally
  std::string out;    ///< standard output (and standard error when asked for)
};

/// Runs `program` with `args` (each passed as one argument) headless: no display or sound
/// device. Standard error is dropped unless `withErrors`. Blocks until the program ends.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool withErrors = false);

}  // namespace testing_support
