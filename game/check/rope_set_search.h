// The rope sets a stage's search plays: every set a player could lay within the stage's limits,
// smallest first, leaving out what cannot change the verdict.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "game/check/stage_run_plan.h"

namespace Vorn {

/// A pin as the search sees it: its object name and its place on the stage plane.
struct SearchPin {
  std::string name;
  glm::vec2 position{0.0f};
};

/// What bounds a player's ropes: the budget for all of them and the longest single rope, in world
/// units (the stage controller's maxRopeLength and maxRopeLengthAtOnce).
struct RopeLimits {
  float budget = 20.0f;
  float single = 9.0f;
};

/// A rope the search may lay: dragged from pin `from` to pin `to` (indices into the pins), and
/// what it costs, the distance between the pins' centres as the game charges it.
struct CandidateRope {
  int from = 0;
  int to = 0;
  float length = 0.0f;
};

/// Every ordered pair of distinct pins whose rope the game would tie: no longer than the single
/// rope limit or the budget. Ordered by (from, to). Any thread.
std::vector<CandidateRope> ReachableRopes(const std::vector<SearchPin>& pins, const RopeLimits& limits);

/// A set of candidate ropes, by index into the candidates, ascending; laid in that order.
using RopeSetIndices = std::vector<int>;

/// The sets of exactly `size` candidates the search plays at that size: within the budget
/// together, no two joining the same two pins (either way round: a second rope between the same
/// pins only adds cost), and none holding every rope of a set in `winners` (a won set plus more
/// rope is a dearer win that tells nothing new). Sets ascend lexicographically. Any thread.
std::vector<RopeSetIndices> RopeSetsOfSize(const std::vector<CandidateRope>& candidates, int size, float budget,
                                           const std::vector<RopeSetIndices>& winners);

/// The candidates with one rope per pair of pins: each laid from the pin nearer `from` (the
/// character's start) to the farther, ties by the pins' order. Any thread.
std::vector<CandidateRope> OneWayRopes(const std::vector<CandidateRope>& candidates,
                                       const std::vector<SearchPin>& pins, glm::vec2 from);

/// The total cost of a set. Any thread.
float RopeSetCost(const std::vector<CandidateRope>& candidates, const RopeSetIndices& set);

/// The set as the ropes a player lays, by pin name. Any thread.
std::vector<CheckRope> RopeSetRopes(const std::vector<SearchPin>& pins, const std::vector<CandidateRope>& candidates,
                                    const RopeSetIndices& set);

}  // namespace Vorn
