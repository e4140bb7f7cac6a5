// Picking items by point.
#include "game/editor/stage_picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

// Finds what lies under a point by testing item shapes in stage units. PickItem asks the document
// for its items kind by kind and passes each to Hit, which chooses a box, circle or polygon test;
// the first hit wins, so the order of the loops is the selection priority. The slope functions
// work on a single item and look for the nearest point or edge instead. Nothing here keeps state
// or changes the document.
bool InBox(glm::vec2 p, glm::vec2 centre, glm::vec2 size, float tol) {
  const glm::vec2 d = glm::abs(p - centre);
  return d.x <= 0.5f * size.x + tol && d.y <= 0.5f * size.y + tol;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Projects p on the line and clamps to the segment, so beyond an end the distance is to that end
  // point. When a and b coincide, t is 0, which avoids a division by zero.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}

// Inside a convex polygon of either winding, or within tol of its edges.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts, float tol) {
  if (pts.size() < 3) return false;
  bool allLeft = true, allRight = true;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // The cross product's sign tells which side of edge a-b the point is on. Inside a convex
    // polygon the sign is the same for each edge, positive for one winding and negative for the
    // other, so both cases are tracked.
    const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    allLeft = allLeft && c >= 0.0f;
    allRight = allRight && c <= 0.0f;
    if (SegmentDistance(p, a, b) <= tol) return true;
  }
  return allLeft || allRight;
}

std::vector<glm::vec2> WorldPoints(const StageItem& slope) {
  std::vector<glm::vec2> out;
  for (glm::vec2 q : slope.points) out.push_back(slope.position + q);
  return out;
}

bool Hit(const StageItem& item, glm::vec2 p, float tol) {
  switch (item.ref.kind) {
    case StageItemKind::Pin:
      // A positive width marks a pin with a box collider; other pins count as circles no smaller
      // than the radius they are drawn with.
      if (item.size.x > 0.0f) return InBox(p, item.position, item.size, tol);
      return glm::distance(p, item.position) <= std::max(item.radius, StagePickSizes::kPinRadius) + tol;
    case StageItemKind::IronBall:
      return glm::distance(p, item.position) <= std::max(item.radius, 0.3f) + tol;
    case StageItemKind::StartPoint:
      return InBox(p, item.position, StagePickSizes::kCharacter, tol);
    case StageItemKind::Goal:
      // The area is at least 1 by 1, so a goal with a tiny or absent trigger can still be clicked.
      return InBox(p, item.position + item.offset, glm::max(item.size, glm::vec2(1.0f)), tol);
    case StageItemKind::Scenery:
      if (item.shape == SceneryShape::Slope) return InPolygon(p, WorldPoints(item), tol);
      return InBox(p, item.position, item.size, tol);
  }
  return false;
}

}  // namespace

std::optional<StageItemRef> PickItem(const StageDocument& document, glm::vec2 point, float tolerance) {
  for (StageItemKind kind :
       {StageItemKind::Pin, StageItemKind::IronBall, StageItemKind::StartPoint, StageItemKind::Goal}) {
    const std::vector<StageItem> items = document.ItemsOf(kind);
    // Runs backwards because later items are drawn over earlier ones.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (Hit(*it, point, tolerance)) return it->ref;
  }
  const std::vector<StageItem> pieces = document.ItemsOf(StageItemKind::Scenery);
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
    if (Hit(*it, point, tolerance)) return it->ref;
  return std::nullopt;
}

std::optional<size_t> PickSlopePoint(const StageItem& slope, glm::vec2 point, float tolerance) {
  if (slope.ref.kind != StageItemKind::Scenery || slope.shape != SceneryShape::Slope) return std::nullopt;
  std::optional<size_t> best;
  // Starting at the tolerance makes it the limit for the first match; each match then tightens it.
  // With <=, equal distances go to the later point.
  float bestDistance = tolerance;
  const std::vector<glm::vec2> pts = WorldPoints(slope);
  for (size_t i = 0; i < pts.size(); ++i)
    if (const float d = glm::distance(point, pts[i]); d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  return best;
}

std::optional<size_t> PickSlopeEdge(const StageItem& slope, glm::vec2 point, float tolerance) {
  if (slope.ref.kind != StageItemKind::Scenery || slope.shape != SceneryShape::Slope) return std::nullopt;
  std::optional<size_t> best;
  float bestDistance = tolerance;
  const std::vector<glm::vec2> pts = WorldPoints(slope);
  for (size_t i = 0; i < pts.size(); ++i)
    if (const float d = SegmentDistance(point, pts[i], pts[(i + 1) % pts.size()]); d <= bestDistance) {
      // The insert index is one past the edge's first point. With four points, the closing edge
      // from 3 to 0 gives 4, which appends at the end.
      best = i + 1;
      bestDistance = d;
    }
  return best;
}

glm::vec2 SnapToGrid(glm::vec2 point, float grid) {
  // Written as a negated test so that a NaN grid also returns the point unchanged. With grid 0.5,
  // (1.3, 0.9) becomes (1.5, 1.0).
  if (!(grid > 0.0f)) return point;
  return glm::round(point / grid) * grid;
}

}  // namespace Vorn
