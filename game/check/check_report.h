// The checker's report: a readable table, and one JSON object per stage per line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/check/stage_verdict.h"

namespace Vorn {

/// The table of stages (number, name, verdict, the solution's result and frame, rope spent
/// and left, the other runs), each failing stage followed by its reasons, then a summary line
/// ("5 stages: 4 passed, 1 failed"). masterProblems are listed first. Any thread.
std::string FormatCheckTable(const std::vector<StageVerdict>& verdicts,
                             const std::vector<std::string>& masterProblems = {});

/// One line of JSON (no newline) for a stage: {"stage", "stageNo", "pass", "reasons",
/// "problems", "solution": [[from, to], ...], "runs": [{"run", "kind", "leftOut", "ropes",
/// "decided", "result" ("won" | "lost" | null), "frame", "ropesLaid", "ropeSpent", "ropeLeft",
/// "errors"}, ...]}. Lengths in world units. Any thread.
std::string StageVerdictJson(const StageVerdict& verdict);
/// One line of JSON for the master's own problems: {"master": true, "pass": false, "problems"}.
std::string MasterProblemsJson(const std::vector<std::string>& problems);
/// Reads a line StageVerdictJson wrote; nullopt for anything else. Any thread.
std::optional<StageVerdict> ParseStageVerdictJson(std::string_view line);

}  // namespace Vorn
