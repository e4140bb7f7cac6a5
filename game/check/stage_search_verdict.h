// What the search over a stage's rope sets and the perturbed replays of its solution found, as
// stored beside the content (content/verdicts/<Stage>.json) and judged by `vorn-stage check`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/check/stage_run_plan.h"

namespace Vorn {

/// A cheaper set wins by this much less rope than the solution before the stage fails (world
/// units; `vorn-stage check --margin` sets another).
inline constexpr float kDefaultCheaperMargin = 1.0f;

/// A winning rope set and its cost in world units.
struct FoundRopeSet {
  std::vector<CheckRope> ropes;
  float cost = 0.0f;
};

/// One perturbed replay of the solution and how it ended.
struct ReplayOutcome {
  std::string label;
  bool decided = false;
  bool won = false;
  long frame = -1;
};

/// A stage's stored verdict. The key (stageHash, simulationVersion) says what it holds for.
struct StageSearchVerdict {
  std::string stage;
  /// engine::Hash128 of the template file's bytes, as 32 hex digits.
  std::string stageHash;
  int simulationVersion = 0;
  /// Whether each pin pair was tried both ways round (false: laid from the pin nearer the start).
  bool bothWays = false;
  std::vector<CheckRope> solution;
  float solutionCost = 0.0f;
  /// Sets played, and the largest set size the budget let the search reach.
  long setsPlayed = 0;
  int largestSet = 0;
  /// Every winning set holding no smaller winning set, cheapest first.
  std::vector<FoundRopeSet> wins;
  /// The solution's perturbed replays, in PerturbedReplays() order.
  std::vector<ReplayOutcome> replays;
};

/// The file of a stage's stored verdict under a content folder.
std::filesystem::path StageSearchVerdictPath(const std::filesystem::path& contentRoot, const std::string& stage);

/// The key of a template file's bytes: engine::Hash128 of them as text.
std::string StageFileHash(std::string_view templateBytes);

/// Pretty JSON, keys in a fixed order, lengths to the millimetre, ending in a newline (the file
/// is committed: the same verdict writes the same bytes). Any thread.
std::string StageSearchVerdictJson(const StageSearchVerdict& verdict);
/// Reads what StageSearchVerdictJson wrote; nullopt for anything else. Any thread.
std::optional<StageSearchVerdict> ParseStageSearchVerdictJson(std::string_view text);

/// Whether the verdict's pin pairs, without their direction, are the solution's.
bool IsSolutionSet(const std::vector<CheckRope>& ropes, const std::vector<CheckRope>& solution);

/// Why the verdict fails the stage: each winning set other than the solution that costs more than
/// `margin` less, or uses fewer ropes; each replay that did not win. Empty when it passes. Any
/// thread.
std::vector<std::string> SearchVerdictReasons(const StageSearchVerdict& verdict, float margin);

/// The rope set as text: "Pin1>Pin2, Pin2>Pin3 (14.3m)". Any thread.
std::string RopeSetText(const std::vector<CheckRope>& ropes, float cost);

}  // namespace Vorn
