// Starting other programs and reading the running process's own figures: the OS calls the tools
// need (the stage checker's children, the editor's background check, the soak's memory check).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace platform {

/// What one child process left: its exit code (128 + signal when a signal ended it, -1 when it
/// could not be started) and everything it wrote to its standard output.
struct ChildResult {
  int exitCode = -1;
  std::string output;
};

/// One running child, started by Processes::Start. Destroying it while the child runs stops the
/// child (SIGTERM) and reaps it, so no child outlives its owner. Main thread only.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  /// The exit code once the child has ended (128 + signal for a signal), nullopt while it runs.
  /// Never blocks; reaps the child the first time it sees it ended.
  virtual std::optional<int> Poll() = 0;
  /// Blocks until the child ends; its exit code as Poll() gives it.
  virtual int Wait() = 0;
};

/// The OS's processes. Commands are argument vectors whose first word is a program path (never
/// looked up in PATH, never given to a shell). Implementation: DesktopProcesses (POSIX).
class Processes {
 public:
  virtual ~Processes() = default;

  /// Runs every command with at most `jobs` (at least 1) running at once, each child's standard
  /// output captured and its standard error left on ours. The results come in the order of
  /// `commands`, after all have ended. Blocks; main thread.
  virtual std::vector<ChildResult> RunAll(const std::vector<std::vector<std::string>>& commands, int jobs) = 0;

  /// Starts one child with its standard output written to `outputFile` (created 0600, truncated)
  /// and its standard error discarded. An error when it cannot start.
  virtual engine::Result<std::unique_ptr<ChildProcess>> Start(const std::vector<std::string>& argv,
                                                              const std::filesystem::path& outputFile) = 0;

  /// Runs `work` in a copy of this process (fork) and gives back the copy's exit code and the text
  /// `work` returned; this process's state is left as it was, so several runs can each start from
  /// the same state. The copy ends without running exit handlers or destructors. Only for a
  /// process with no other thread (the copy would hold just the calling one). Blocks; main thread.
  virtual ChildResult RunForked(const std::function<std::string()>& work) = 0;

  /// The number of processors this process may run on (affinity masks count), at least 1.
  virtual int AvailableCores() = 0;
  /// The path of the running program, for starting it again; empty when unknown.
  virtual std::filesystem::path SelfExecutable() = 0;
  /// The process's resident memory in kB; -1 where it cannot be read.
  virtual int64_t ResidentMemoryKb() = 0;
};

/// The processes of the machine the program runs on: DesktopProcesses on the desktop. Stateless,
/// lives for the whole process.
Processes& SystemProcesses();

}  // namespace platform
