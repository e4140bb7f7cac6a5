// StageWarnings: what the editor points out while a stage is edited.
#include "game/editor/stage_warnings.h"

#include <algorithm>
#include <cstdio>

#include "game/stage/stage_scenery.h"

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

}  // namespace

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
  return out;
}

}  // namespace Vorn
