// ReachableRopes, RopeSetsOfSize and their helpers.
#include "game/check/rope_set_search.h"

#include <algorithm>
#include <utility>

namespace Vorn {
namespace {

// The game sums rope lengths in floats; a set the sums put a hair over the budget is still tried
// (the run tells, by the ropes it laid, whether the game took them all).
constexpr float kBudgetSlack = 1e-4f;

// Key for a rope's two pins with the lower index first: ropes 2 to 5 and 5 to 2 both give {2, 5},
// so they compare equal.
std::pair<int, int> PinPair(const CandidateRope& r) { return {std::min(r.from, r.to), std::max(r.from, r.to)}; }

// Depth-first walk that grows current by ascending candidate index and copies it to out at the
// wanted size. The candidates and winners are held by reference, so both must outlive the walk.
struct SetWalk {
  const std::vector<CandidateRope>& candidates;
  const std::vector<RopeSetIndices>& winners;
  int size;
  float budget;
  RopeSetIndices current;
  std::vector<RopeSetIndices> out;

  // std::includes needs both ranges sorted. Walk only appends higher indices, so current is; each
  // winner must come in ascending too. An empty winner is skipped because every set includes it,
  // which would cut every branch.
  bool HoldsWinner() const {
    for (const RopeSetIndices& w : winners)
      if (!w.empty() && std::includes(current.begin(), current.end(), w.begin(), w.end())) return true;
    return false;
  }

  // Here spent is the summed length of current. Starting each level past the last index taken
  // gives every set once: three candidates at size 2 yield {0,1}, {0,2}, {1,2}.
  void Walk(int next, float spent) {
    if (static_cast<int>(current.size()) == size) {
      out.push_back(current);
      return;
    }
    for (int i = next; i < static_cast<int>(candidates.size()); ++i) {
      const CandidateRope& r = candidates[static_cast<size_t>(i)];
      // Candidates need not be sorted by length, so a later one may still fit: with 15 of 20
      // spent, a rope of 6 is passed over and one of 4 after it is taken.
      if (spent + r.length > budget + kBudgetSlack) continue;
      bool samePins = false;
      for (int c : current) samePins = samePins || PinPair(candidates[static_cast<size_t>(c)]) == PinPair(r);
      if (samePins) continue;
      current.push_back(i);
      // A set already holding a winner stays one whatever is added: its branch is cut here.
      if (!HoldsWinner()) Walk(i + 1, spent + r.length);
      current.pop_back();
    }
  }
};

}  // namespace

std::vector<CandidateRope> ReachableRopes(const std::vector<SearchPin>& pins, const RopeLimits& limits) {
  std::vector<CandidateRope> out;
  const float reach = std::min(limits.single, limits.budget);
  for (size_t a = 0; a < pins.size(); ++a)
    for (size_t b = 0; b < pins.size(); ++b) {
      if (a == b) continue;
      const float d = glm::distance(pins[a].position, pins[b].position);
      if (d <= reach) out.push_back({static_cast<int>(a), static_cast<int>(b), d});
    }
  return out;
}

std::vector<RopeSetIndices> RopeSetsOfSize(const std::vector<CandidateRope>& candidates, int size, float budget,
                                           const std::vector<RopeSetIndices>& winners) {
  // Size 0 would match at once and return one empty set.
  if (size < 1) return {};
  SetWalk walk{candidates, winners, size, budget, {}, {}};
  walk.Walk(0, 0.0f);
  // A member is not moved out on return by itself; without std::move the whole list would be
  // copied.
  return std::move(walk.out);
}

std::vector<CandidateRope> OneWayRopes(const std::vector<CandidateRope>& candidates,
                                       const std::vector<SearchPin>& pins, glm::vec2 from) {
  std::vector<CandidateRope> out;
  for (const CandidateRope& r : candidates) {
    const float near = glm::distance(pins[static_cast<size_t>(r.from)].position, from);
    const float far = glm::distance(pins[static_cast<size_t>(r.to)].position, from);
    // Of the two directions of a pair exactly one passes, since near and far swap; at equal
    // distance the lower index goes first. The result is a new list, so index sets built on it do
    // not fit the list passed in.
    if (near < far || (near == far && r.from < r.to)) out.push_back(r);
  }
  return out;
}

float RopeSetCost(const std::vector<CandidateRope>& candidates, const RopeSetIndices& set) {
  float cost = 0.0f;
  for (int i : set) cost += candidates[static_cast<size_t>(i)].length;
  return cost;
}

std::vector<CheckRope> RopeSetRopes(const std::vector<SearchPin>& pins, const std::vector<CandidateRope>& candidates,
                                    const RopeSetIndices& set) {
  std::vector<CheckRope> ropes;
  for (int i : set) {
    const CandidateRope& r = candidates[static_cast<size_t>(i)];
    ropes.emplace_back(pins[static_cast<size_t>(r.from)].name, pins[static_cast<size_t>(r.to)].name);
  }
  return ropes;
}

}  // namespace Vorn
