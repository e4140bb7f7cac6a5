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

std::vector<StageWarning> StageWarnings(const StageDocument& document) {
  std::vector<StageWarning> out;
  using K = StageWarning::Kind;
  if (document.ItemsOf(StageItemKind::StartPoint).empty())
    out.push_back({K::NoStartPoint, std::nullopt, "the stage has no start point"});
  if (document.ItemsOf(StageItemKind::Goal).empty()) out.push_back({K::NoGoal, std::nullopt, "the stage has no goal"});
  const std::vector<StageItem> pins = document.ItemsOf(StageItemKind::Pin);
  if (pins.empty()) out.push_back({K::NoPins, std::nullopt, "the stage has no pins"});
  const float once = document.Numbers().maxRopeLengthAtOnce;
  for (const StageItem& p : pins) {
    const bool joined = std::any_of(pins.begin(), pins.end(), [&](const StageItem& q) {
      return !(q.ref == p.ref) && glm::distance(p.position, q.position) <= once;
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
  return out;
}

}  // namespace Vorn
