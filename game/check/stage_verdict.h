// A stage's verdict: its static problems, its runs, and whether it passes.
#pragma once

#include <string>
#include <vector>

#include "game/check/stage_run_verdict.h"

namespace Vorn {

/// Everything the checker found about one stage.
struct StageVerdict {
  /// The template's name ("Stage003"), or the file's name for a template checked on its own.
  std::string name;
  /// Its number in the master; 0 when it was not checked through the master.
  int stageNo = 0;
  /// The recorded solution as read from the template.
  std::vector<CheckRope> solution;
  /// Problems found without playing (master entry, missing start point, goal, pins, solution).
  std::vector<std::string> problems;
  /// The runs played, in plan order (none when the stage could not be played at all).
  std::vector<StageRunVerdict> runs;

  /// Why the stage fails: its problems, then each run that did not come out as it must (the
  /// solution not laid in full, not won, or a run with no rope or a rope left out won), then
  /// error lines. Empty when it passes.
  std::vector<std::string> Reasons() const;
  /// Won by its solution, lost in every other run, no problems and no error lines.
  bool Passed() const { return Reasons().empty(); }
};

}  // namespace Vorn
