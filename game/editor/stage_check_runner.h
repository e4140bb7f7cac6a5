// The stage checker run in the background for the stage being edited: a child process
// `vorn-stage check --json --stage-file FILE` on a copy of the template, and its verdict.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/processes.h"

namespace Vorn {

/// One run of the checker, as its --json line reports it.
struct StageCheckRunLine {
  std::string label;   ///< "solution", "no rope", "without Pin1-Pin2" ...
  std::string result;  ///< "won", "lost" or "undecided"
  long frame = 0;
  float ropeSpent = 0.0f;
  float ropeLeft = 0.0f;
};

/// The verdict for one stage.
struct StageCheckVerdict {
  bool pass = false;
  std::vector<std::string> reasons;  ///< why it failed (reasons and problems of the line)
  std::vector<StageCheckRunLine> runs;
};

/// Parses the checker's --json output (one object per line) for its first stage line; false with
/// *error when there is none or it cannot be read. Any thread.
bool ParseStageCheckOutput(const std::string& output, StageCheckVerdict* verdict, std::string* error);

/// Starts and watches one checker process at a time. The program is started with a fixed argument
/// vector (no shell); its output goes to a file in a private temporary folder that goes with the
/// runner. Poll() once a frame; nothing blocks. Main thread only.
class StageCheckRunner {
 public:
  enum class State { Idle, NotBuilt, Running, Done, Failed };

  /// `program` is the checker's path (see DefaultProgram()); children start through `processes`,
  /// which must outlive the runner.
  explicit StageCheckRunner(std::filesystem::path program,
                            platform::Processes& processes = platform::SystemProcesses());
  ~StageCheckRunner();
  StageCheckRunner(const StageCheckRunner&) = delete;
  StageCheckRunner& operator=(const StageCheckRunner&) = delete;

  /// `vorn-stage` beside the running program; empty when it cannot be found.
  static std::filesystem::path DefaultProgram();

  /// Writes templateText to a temporary file and starts the checker on it with contentDir as its
  /// content folder. A run still going is stopped first. NotBuilt when the program is missing.
  void Start(const std::string& templateText, const std::filesystem::path& contentDir);
  /// Collects a finished child (non-blocking).
  void Poll();
  /// Blocks until a running child ends, then collects it (tools and tests; the editor polls).
  void Wait();
  State state() const { return state_; }
  /// Done: the verdict of the last run.
  const StageCheckVerdict& verdict() const { return verdict_; }
  /// Failed: why (the program could not start, exited without a verdict ...).
  const std::string& error() const { return error_; }

 private:
  void Kill();
  void Collect(bool block);

  std::filesystem::path program_;
  std::filesystem::path dir_;
  platform::Processes& processes_;
  std::unique_ptr<platform::ChildProcess> child_;
  int exitCode_ = 0;
  State state_ = State::Idle;
  StageCheckVerdict verdict_;
  std::string error_;
};

}  // namespace Vorn
