// Running the checker's stages side by side as child processes.
#pragma once

#include <string>
#include <vector>

namespace Vorn {

/// What one child process left: its exit code (128 + signal when a signal ended it, -1 when it
/// could not be started) and everything it wrote to its standard output.
struct ChildResult {
  int exitCode = -1;
  std::string output;
};

/// Runs every command (argv; the first word a program path, not looked up in PATH) with at most
/// `jobs` running at once, each child's standard output captured and its standard error left
/// on ours. Returns the results in the order of `commands`, after all have ended. Desktop
/// (POSIX) only; main thread.
std::vector<ChildResult> RunChildren(const std::vector<std::vector<std::string>>& commands, int jobs);

/// The number of processors this process may run on (taskset and cgroups' cpusets count), at
/// least 1. Any thread.
int AvailableCores();

/// The path of the running program, for starting it again as a child; empty when unknown.
std::string SelfExecutable();

}  // namespace Vorn
