// The runs that decide whether a stage is a puzzle: its recorded solution, no rope, and the
// solution with each of its ropes left out in turn.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vorn {

/// A rope as the player lays it: dragged from the first pin (by object name) to the second.
using CheckRope = std::pair<std::string, std::string>;

/// What a run of the plan stands for.
enum class StageRunKind {
  Solution,     ///< every recorded rope, in order; must win
  NoRope,       ///< nothing laid; must lose
  WithoutRope,  ///< the solution with one rope left out; must lose
};

/// One run: the ropes to lay, in order, and why.
struct StageRun {
  StageRunKind kind = StageRunKind::Solution;
  /// For WithoutRope: the index in the solution of the rope left out; otherwise -1.
  int leftOut = -1;
  std::vector<CheckRope> ropes;

  /// A short name for reports: "solution", "no rope", "without Pin1-Pin2".
  std::string Label(const std::vector<CheckRope>& solution) const;
  bool MustWin() const { return kind == StageRunKind::Solution; }
};

/// The runs for a recorded solution: the solution, no rope, then each rope left out in turn.
/// A one-rope solution gets no left-out run (it would be the no-rope run again); an empty
/// solution gets only the no-rope run. Any thread.
std::vector<StageRun> PlanStageRuns(const std::vector<CheckRope>& solution);

/// The text of a run kind ("solution", "no-rope", "without-rope"), and back; false for a text
/// that names none. Any thread.
const char* ToString(StageRunKind kind);
bool ParseStageRunKind(const std::string& text, StageRunKind* kind);

}  // namespace Vorn
