// What one run of a stage came to.
#pragma once

#include <string>
#include <vector>

#include "game/check/stage_run_plan.h"

namespace Vorn {

/// The outcome of one run in the main game. Lengths in world units (the game shows them as m).
struct StageRunVerdict {
  StageRun run;
  /// The run reached the result screen: won or lost. False when it ran out of frames or never
  /// got to the start button (the reason is in errors).
  bool decided = false;
  bool won = false;
  /// Frames from the start button's press to the frame the result was decided (-1: undecided).
  long frame = -1;
  /// Ropes the stage took out of run.ropes (a rope the budget refuses is not laid).
  int ropesLaid = 0;
  /// Rope budget laid when the start button was pressed, and what was left of it.
  float ropeSpent = 0.0f;
  float ropeLeft = 0.0f;
  /// The error lines logged during the run (engine log errors and exceptions, and the checker's
  /// own when it could not drive the run).
  std::vector<std::string> errors;
};

}  // namespace Vorn
