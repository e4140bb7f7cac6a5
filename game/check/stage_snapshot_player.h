// One stage opened once and played many times, each run in a copy of the process made after the
// opening: the search's hundreds of runs skip the boot and the scene change, and none sees
// another's state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/check/run_perturbation.h"
#include "game/check/stage_checker.h"
#include "game/check/stage_run_verdict.h"
#include "game/check/stage_source.h"

namespace platform {
class Processes;
}

namespace Vorn {

/// Boots a CheckSession, opens the stage on its title and checks its layout; Play then runs in a
/// forked copy of that state (Processes::RunForked). The process must have no other thread. One
/// per process, like the session. Main thread only.
class StageSnapshotPlayer {
 public:
  StageSnapshotPlayer(const StageSource& source, const StageCheckOptions& options, platform::Processes& processes);
  ~StageSnapshotPlayer();
  StageSnapshotPlayer(const StageSnapshotPlayer&) = delete;
  StageSnapshotPlayer& operator=(const StageSnapshotPlayer&) = delete;

  /// Why the stage cannot be played (it did not open, its layout has problems); empty when it can.
  const std::vector<std::string>& problems() const { return problems_; }
  /// The stage's recorded solution, as read when it opened.
  const std::vector<CheckRope>& solution() const { return solution_; }

  /// Lays the ropes, starts and waits for the result, in a copy of the opened state. A copy that
  /// ends without a result (a crash) gives an undecided run with the exit code among its errors.
  StageRunVerdict Play(const std::vector<CheckRope>& ropes, const RunPerturbation& perturbation = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> problems_;
  std::vector<CheckRope> solution_;
  StageCheckOptions options_;
  platform::Processes& processes_;
};

}  // namespace Vorn
