// StageWarnings: what the editor points out while a stage is edited.
#include "game/editor/stage_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "game/stage/stage_scenery.h"
#include "game/stage/stage_views.h"

namespace Vorn {

namespace {

std::string Short(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The item's extent in the stage plane (a point for objects, the box or polygon for scenery).
void Bounds(const StageItem& item, glm::vec2& lo, glm::vec2& hi) {
  lo = hi = item.position;
  if (item.ref.kind != StageItemKind::Scenery) return;
  if (item.shape == SceneryShape::Slope) {
    for (glm::vec2 p : item.points) {
      lo = glm::min(lo, item.position + p);
      hi = glm::max(hi, item.position + p);
    }
  } else {
    lo = item.position - 0.5f * item.size;
    hi = item.position + 0.5f * item.size;
  }
}

constexpr float kSameLevel = 0.05f;     // tops this close are one floor
constexpr float kWalkerHeight = 1.5f;   // a box whose bottom is this far above the floor is passed under
constexpr float kStandingReach = 0.1f;  // a point this far below a top still stands on it

// The top of the highest box under p (within reach); none when p stands on nothing.
std::optional<float> FloorUnder(const std::vector<StageItem>& scenery, glm::vec2 p) {
  std::optional<float> best;
  for (const StageItem& s : scenery) {
    if (s.shape == SceneryShape::Slope) continue;
    const glm::vec2 lo = s.position - 0.5f * s.size, hi = s.position + 0.5f * s.size;
    if (p.x < lo.x || p.x > hi.x || hi.y > p.y + kStandingReach) continue;
    if (!best || hi.y > *best) best = hi.y;
  }
  return best;
}

}  // namespace

bool IsJoinedWithoutRope(const StageDocument& document) {
  const std::vector<StageItem> starts = document.ItemsOf(StageItemKind::StartPoint);
  const std::vector<StageItem> goals = document.ItemsOf(StageItemKind::Goal);
  if (starts.empty() || goals.empty()) return false;
  const StageItem& start = starts.front();
  const glm::vec2 a = start.position, b = goals.front().position;
  if ((b.x - a.x) * (start.facingRight ? 1.0f : -1.0f) <= 0.0f) return false;
  const std::vector<StageItem> scenery = document.ItemsOf(StageItemKind::Scenery);
  const std::optional<float> floor = FloorUnder(scenery, a), goalFloor = FloorUnder(scenery, b);
  if (!floor || !goalFloor || std::abs(*floor - *goalFloor) > kSameLevel) return false;
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  // The floor's pieces at that level, as x ranges, and anything that stands in the way.
  std::vector<std::pair<float, float>> spans;
  for (const StageItem& s : scenery) {
    if (s.shape == SceneryShape::Slope) {
      float lo = s.position.x, hi = s.position.x;
      for (glm::vec2 q : s.points) {
        lo = std::min(lo, s.position.x + q.x);
        hi = std::max(hi, s.position.x + q.x);
      }
      if (hi > left && lo < right) return false;
      continue;
    }
    const glm::vec2 lo = s.position - 0.5f * s.size, hi = s.position + 0.5f * s.size;
    if (hi.x <= left || lo.x >= right) continue;
    if (std::abs(hi.y - *floor) <= kSameLevel)
      spans.push_back({lo.x, hi.x});
    else if (hi.y > *floor + kSameLevel && lo.y < *floor + kWalkerHeight)
      return false;
  }
  std::sort(spans.begin(), spans.end());
  float reached = left;
  for (const auto& [lo, hi] : spans) {
    if (lo > reached + kSameLevel) return false;
    reached = std::max(reached, hi);
  }
  return reached >= right;
}

std::vector<std::string> DuplicatePinNames(const StageDocument& document) {
  std::vector<std::string> seen, out;
  for (const StageItem& p : document.ItemsOf(StageItemKind::Pin)) {
    const std::string& n = p.ref.name;
    if (std::find(seen.begin(), seen.end(), n) == seen.end())
      seen.push_back(n);
    else if (std::find(out.begin(), out.end(), n) == out.end())
      out.push_back(n);
  }
  return out;
}

std::vector<StageWarning> StageWarnings(const StageDocument& document) {
  std::vector<StageWarning> out;
  using K = StageWarning::Kind;
  if (document.ItemsOf(StageItemKind::StartPoint).empty())
    out.push_back({K::NoStartPoint, std::nullopt, "the stage has no start point"});
  if (document.ItemsOf(StageItemKind::Goal).empty()) out.push_back({K::NoGoal, std::nullopt, "the stage has no goal"});
  const std::vector<StageItem> pins = document.ItemsOf(StageItemKind::Pin);
  if (pins.empty()) out.push_back({K::NoPins, std::nullopt, "the stage has no pins"});
  for (const std::string& n : DuplicatePinNames(document))
    out.push_back({K::DuplicatePinName, StageItemRef{StageItemKind::Pin, n},
                   "more than one pin is named " + n + ": rename all but one"});
  const float once = document.Numbers().maxRopeLengthAtOnce;
  for (const StageItem& p : pins) {
    // By address, not name: two pins may share one (warned above).
    const bool joined = std::any_of(pins.begin(), pins.end(), [&](const StageItem& q) {
      return &q != &p && glm::distance(p.position, q.position) <= once;
    });
    if (!joined)
      out.push_back(
          {K::LonelyPin, p.ref, p.ref.name + ": no other pin within " + Short(once) + " (the single-rope limit)"});
  }
  for (const StageItem& item : document.Items()) {
    glm::vec2 lo, hi;
    Bounds(item, lo, hi);
    const bool outside = hi.x < StageView::Min().x || lo.x > StageView::Max().x || hi.y < StageView::Min().y ||
                         lo.y > StageView::Max().y;
    if (outside) out.push_back({K::OutsideView, item.ref, item.ref.name + ": outside the camera's view"});
  }
  for (size_t i : document.BrokenSolutionRopes()) {
    const SolutionRope r = document.Solution()[i];
    out.push_back({K::BrokenSolution, std::nullopt,
                   "solution rope " + std::to_string(i + 1) + " (" + r.from + " to " + r.to + ") names a missing pin"});
  }
  for (const StageItem& item : document.ItemsOf(StageItemKind::Scenery)) {
    if (item.shape != SceneryShape::Slope) continue;
    std::vector<glm::vec2> pts = item.points;
    if (const std::string why = StageScenery::SlopeProblem(pts); !why.empty())
      out.push_back({K::BadSlope, item.ref, item.ref.name + ": " + why});
  }
  const std::vector<RopeStrengthRow>& strengths = document.Numbers().ropeStrength;
  if (strengths.empty())
    out.push_back({K::WeakRopes, std::nullopt, "the rope-strength table is empty: every rope gets strength 0"});
  for (size_t i = 0; i < strengths.size(); ++i)
    if (strengths[i].strength < 1.0f)
      out.push_back({K::WeakRopes, std::nullopt,
                     "rope-strength row " + std::to_string(i + 1) + ": strength " + Short(strengths[i].strength) +
                         " is below 1 (the stage check refuses it)"});
  if (IsJoinedWithoutRope(document))
    out.push_back({K::JoinedWithoutRope, std::nullopt, "start and goal are joined without a rope"});
  // The same rule as the game's drawing and the stage check's.
  std::vector<StageScenery::Piece> pieces;
  for (const StageItem& item : document.ItemsOf(StageItemKind::Scenery)) {
    StageScenery::Piece piece;
    piece.name = item.ref.name;
    piece.kind = item.shape == SceneryShape::Ground  ? StageScenery::Kind::Ground
                 : item.shape == SceneryShape::Ledge ? StageScenery::Kind::Ledge
                 : item.shape == SceneryShape::Wall  ? StageScenery::Kind::Wall
                                                     : StageScenery::Kind::Slope;
    piece.position = item.position;
    piece.size = item.size;
    piece.points = item.points;
    pieces.push_back(std::move(piece));
  }
  std::optional<glm::vec2> goal;
  if (const std::vector<StageItem> goals = document.ItemsOf(StageItemKind::Goal); !goals.empty())
    goal = goals.front().position;
  for (std::string& line : SceneryViewProblems(StageScenery::DrawnBoxes(pieces), goal))
    out.push_back({K::ShowsPastScenery, std::nullopt, std::move(line)});
  return out;
}

}  // namespace Vorn
