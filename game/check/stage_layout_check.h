// Checks of a placed stage that need no play: start point, goal, pins and the recorded solution.
#pragma once

#include <string>
#include <vector>

#include "game/check/stage_run_plan.h"

namespace Vorn {

class StageController;

/// The problems of a stage the stage manager has placed and initialised: no start point, no
/// goal, no pins, two pins of one name (a solution names pins), an empty rope-strength table or
/// a strength below 1, a first view or goal zoom that would show past the drawn scenery on some
/// screen shape (SceneryViewProblems), no recorded solution, or a solution rope naming a pin the stage does not
/// have or joining a pin to itself. Main thread.
std::vector<std::string> CheckStageLayout(const StageController& stage);

/// The recorded solution on the stage's root (empty without one). Main thread.
std::vector<CheckRope> RecordedSolution(const StageController& stage);

}  // namespace Vorn
