// The search over a stage's rope sets and the perturbed replays of its solution, spread over
// child processes (`vorn-stage solve-one`), into the stage's search verdict.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/check/rope_set_search.h"
#include "game/check/stage_search_verdict.h"

namespace platform {
class Processes;
}

namespace Vorn {

/// What the search needs to know of a stage, read from its template without playing it.
struct SolveStage {
  std::string name;
  /// The words naming the stage to a child: {name}, or {"--stage-file", file}.
  std::vector<std::string> stageArgs;
  std::vector<SearchPin> pins;
  /// The character's start point (ropes are laid from the pin nearer it, unless both ways).
  glm::vec2 start{0.0f};
  RopeLimits limits;
  std::vector<CheckRope> solution;
  std::string stageHash;
};

/// How far the search has got, after each child that ended.
struct SolveProgress {
  long played = 0;
  /// Runs known to be waiting (later set sizes are not counted until their turn).
  long waiting = 0;
  size_t stagesDone = 0;
  size_t stages = 0;
};

/// A stage's search: its verdict (complete only when problems is empty) and what went wrong.
struct SolveResult {
  StageSearchVerdict verdict;
  std::vector<std::string> problems;
};

struct SolveOptions {
  /// The child's command up to the stage's words: {program, "solve-one", maybe "--content-dir", dir}.
  std::vector<std::string> childCommand;
  /// Children at once (at least 1).
  int jobs = 1;
  /// Tries every pair of pins both ways round (twice the runs or more, per rope in a set).
  bool bothWays = false;
  /// Plays the solution's perturbed replays too.
  bool replays = true;
  /// The largest set tried (the budget usually stops the search well before).
  int maxSetSize = 6;
  /// Sets one child plays (each in a fork of one opened stage).
  int setsPerChild = 10;
  std::function<void(const SolveProgress&)> progress;
  /// Called once per stage, as soon as its search and replays are all back (so a long run that is
  /// stopped keeps what it finished); its winning sets are in cost order by then.
  std::function<void(const SolveResult&)> stageDone;
};

/// Plays every set of RopeSetsOfSize, size by size from one (each size's winners prune the next),
/// and the perturbed replays, for all stages at once with `jobs` children. A child's run with
/// error lines, or a child that ends without its results, is a problem of its stage. Blocks; main
/// thread.
std::vector<SolveResult> SolveStages(platform::Processes& processes, const std::vector<SolveStage>& stages,
                                     const SolveOptions& options);

/// The words of a child's command line for a set, "Pin1>Pin2,Pin2>Pin3", and back (nullopt for a
/// malformed text). A pin name holding '>' or ',' cannot be written (PinNameProblem). Any thread.
std::string RopeSetArgument(const std::vector<CheckRope>& ropes);
std::optional<std::vector<CheckRope>> ParseRopeSetArgument(const std::string& text);
/// Why a pin name cannot go through RopeSetArgument; nullopt when it can.
std::optional<std::string> PinNameProblem(const std::string& name);

}  // namespace Vorn
