// Picking items by point.
#include "game/editor/stage_picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vorn {

namespace {

// Both sides of an axis are tested at once through the absolute offset, and the border counts as
// inside. A 2 by 1 box with tol 0.1 takes offsets up to 1.1 across and 0.6 up or down.
bool InBox(glm::vec2 p, glm::vec2 centre, glm::vec2 size, float tol) {
  const glm::vec2 d = glm::abs(p - centre);
  return d.x <= 0.5f * size.x + tol && d.y <= 0.5f * size.y + tol;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping t to 0..1 makes a point beyond an end measure to that end. Two equal points give len2
  // = 0, so t stays 0 and the distance is to a, without dividing by zero.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(p, a + t * ab);
}

// Inside a convex polygon of either winding, or within tol of its edges.
bool InPolygon(glm::vec2 p, const std::vector<glm::vec2>& pts, float tol) {
  // An empty list would skip the loop with both flags still true and so hit everywhere.
  if (pts.size() < 3) return false;
  bool allLeft = true, allRight = true;
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // The cross product is positive when p lies left of a->b: edge (0,0)-(2,0) with p (1,1) gives
    // 2. An inside point has one sign for the whole outline, and zero spoils neither flag.
    const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    allLeft = allLeft && c >= 0.0f;
    allRight = allRight && c <= 0.0f;
    // Decided before the side test counts, since a point just outside an edge fails that test.
    if (SegmentDistance(p, a, b) <= tol) return true;
  }
  return allLeft || allRight;
}

// Keeps the order of slope.points, so an index found in the result is also valid for the item's
// own list.
std::vector<glm::vec2> WorldPoints(const StageItem& slope) {
  std::vector<glm::vec2> out;
  for (glm::vec2 q : slope.points) out.push_back(slope.position + q);
  return out;
}

bool Hit(const StageItem& item, glm::vec2 p, float tol) {
  switch (item.ref.kind) {
    case StageItemKind::Pin:
      if (item.size.x > 0.0f) return InBox(p, item.position, item.size, tol);
      // The drawn radius is the minimum: a pin with a 0.2 collider, or none, is still hit out to
      // 0.45.
      return glm::distance(p, item.position) <= std::max(item.radius, StagePickSizes::kPinRadius) + tol;
    case StageItemKind::IronBall:
      return glm::distance(p, item.position) <= std::max(item.radius, 0.3f) + tol;
    case StageItemKind::StartPoint:
      return InBox(p, item.position, StagePickSizes::kCharacter, tol);
    case StageItemKind::Goal:
      // Each side is raised to 1 on its own, so a 0.4 by 3 area is picked as 1 by 3.
      return InBox(p, item.position + item.offset, glm::max(item.size, glm::vec2(1.0f)), tol);
    case StageItemKind::Scenery:
      if (item.shape == SceneryShape::Slope) return InPolygon(p, WorldPoints(item), tol);
      return InBox(p, item.position, item.size, tol);
  }
  return false;
}

}  // namespace

// The first hit ends the search, so kind comes before closeness: a pin wins over a ledge whose
// centre is nearer. Within a kind the list is walked backwards, so the later of two overlapping
// items wins.
std::optional<StageItemRef> PickItem(const StageDocument& document, glm::vec2 point, float tolerance) {
  for (StageItemKind kind :
       {StageItemKind::Pin, StageItemKind::IronBall, StageItemKind::StartPoint, StageItemKind::Goal}) {
    const std::vector<StageItem> items = document.ItemsOf(kind);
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
  // Serves as both the limit and the best distance so far. With <=, a point exactly at tolerance
  // counts, and a tie goes to the higher index.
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
      // Edge i runs from point i to the next, so the new point belongs at i + 1. For four points
      // the closing edge gives 4, which is the end of the list.
      best = i + 1;
      bestDistance = d;
    }
  return best;
}

glm::vec2 SnapToGrid(glm::vec2 point, float grid) {
  // Written as a negation so that a NaN grid also leaves the point unchanged.
  if (!(grid > 0.0f)) return point;
  return glm::round(point / grid) * grid;
}

std::vector<glm::vec2> PinAnchorPoints(const StageDocument& document) {
  std::vector<glm::vec2> out;
  for (const StageItem& piece : document.ItemsOf(StageItemKind::Scenery)) {
    if (!IsResizableBox(piece)) continue;
    // In doubles, rounded to 1e-5: the float nearest the decimal a stage file would say
    // (-8.45, not -8.450001), so a snapped pin is written as an authored one.
    auto decimal = [](double v) { return static_cast<float>(std::round(v * 1e5) / 1e5); };
    // A 4 by 1 box centred on (0, 0) has its top at 0.5 and its left edge at -2, giving the
    // anchors (-1.55, 0.42) and (-1.7, 0.9). The right side mirrors x.
    const double top = double(piece.position.y) + 0.5 * double(piece.size.y);
    for (double side : {-1.0, 1.0}) {
      const double edge = double(piece.position.x) + side * 0.5 * double(piece.size.x);
      // Inwards is towards the centre: right of the left edge, left of the right one.
      for (glm::vec2 a : {PinAnchors::kNear, PinAnchors::kFar})
        out.push_back({decimal(edge - side * double(a.x)), decimal(top + double(a.y))});
    }
  }
  return out;
}

std::optional<glm::vec2> SnapPinToLedge(const StageDocument& document, glm::vec2 point, float reach) {
  std::optional<glm::vec2> best;
  float bestDistance = reach;
  for (glm::vec2 a : PinAnchorPoints(document)) {
    const float d = glm::distance(a, point);
    if (d <= bestDistance) {
      bestDistance = d;
      best = a;
    }
  }
  return best;
}

bool IsResizableBox(const StageItem& item) {
  // Both sides must be positive, so a piece without a real area gets neither handles nor pin
  // anchors.
  return item.ref.kind == StageItemKind::Scenery && item.shape != SceneryShape::Slope && item.size.x > 0.0f &&
         item.size.y > 0.0f;
}

std::vector<std::pair<BoxHandle, glm::vec2>> BoxHandlePoints(const StageItem& box) {
  std::vector<std::pair<BoxHandle, glm::vec2>> out;
  if (!IsResizableBox(box)) return out;
  const glm::vec2 half = 0.5f * box.size;
  // The order also settles ties: PickBoxHandle keeps the later of two equally near handles, so an
  // edge middle wins over a corner.
  for (BoxHandle h : {BoxHandle{-1, -1}, BoxHandle{1, -1}, BoxHandle{1, 1}, BoxHandle{-1, 1}, BoxHandle{0, -1},
                      BoxHandle{1, 0}, BoxHandle{0, 1}, BoxHandle{-1, 0}})
    out.push_back({h, box.position + glm::vec2(static_cast<float>(h.x), static_cast<float>(h.y)) * half});
  return out;
}

std::optional<BoxHandle> PickBoxHandle(const StageItem& box, glm::vec2 point, float tolerance) {
  std::optional<BoxHandle> best;
  float bestDistance = tolerance;
  for (const auto& [h, at] : BoxHandlePoints(box)) {
    const float d = glm::distance(at, point);
    if (d <= bestDistance) {
      bestDistance = d;
      best = h;
    }
  }
  return best;
}

// The axes are worked out separately; one whose handle part is 0 keeps its position and size.
BoxShape ResizeBox(const StageItem& box, BoxHandle handle, glm::vec2 to, float minSize) {
  BoxShape out{box.position, box.size};
  for (int axis = 0; axis < 2; ++axis) {
    const int h = axis == 0 ? handle.x : handle.y;
    if (h == 0) continue;
    const float side = static_cast<float>(h);
    const float fixed = box.position[axis] - side * 0.5f * box.size[axis];
    // Multiplying by side makes outward growth positive for either side. With x from -2 to 2,
    // dragging the left side to -3 has fixed = 2, size 5 and centre -0.5. Dragging it to 3 gives
    // -1, raised to a minSize of 0.25, with centre 1.875.
    const float size = std::max(minSize, (to[axis] - fixed) * side);
    out.size[axis] = size;
    out.position[axis] = fixed + side * 0.5f * size;
  }
  return out;
}

}  // namespace Vorn
