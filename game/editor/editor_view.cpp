// EditorView: zoom about a point, the grid, picking and outlines in stage units.
#include "game/editor/editor_view.h"

#include <algorithm>
#include <cmath>

namespace Vorn {

namespace {

// How the game draws the parts that have no size of their own in the document: the character
// stands on its start point (1.1 x 1.8), the goal's area and its partner stand right of it, an
// iron ball is a circle of 0.6.
constexpr glm::vec2 kStartMin{-0.6f, -0.1f}, kStartMax{0.6f, 1.9f};
constexpr glm::vec2 kGoalMin{-1.7f, -0.1f}, kGoalMax{1.6f, 3.0f};
constexpr float kIronBallRadius = 0.6f;
constexpr float kPinRadius = 0.45f;

std::vector<glm::vec2> Box(glm::vec2 c, glm::vec2 min, glm::vec2 max) {
  return {c + min, {c.x + max.x, c.y + min.y}, c + max, {c.x + min.x, c.y + max.y}};
}

// Distance from p to a convex or concave polygon's area (0 inside).
float DistanceToPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  if (poly.size() < 3) return INFINITY;
  bool inside = false;
  float best = INFINITY;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[j], b = poly[i];
    if (((b.y > p.y) != (a.y > p.y)) && (p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)) inside = !inside;
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(p, a + ab * t));
  }
  return inside ? 0.0f : best;
}

int PickRank(StageItemKind kind) {
  switch (kind) {
    case StageItemKind::Pin:
      return 0;
    case StageItemKind::StartPoint:
    case StageItemKind::Goal:
      return 1;
    case StageItemKind::IronBall:
      return 2;
    case StageItemKind::Scenery:
      return 3;
  }
  return 3;
}

}  // namespace

void EditorView::ZoomAt(glm::vec2 anchor, float steps) {
  const float next = std::clamp(halfHeight * std::pow(kZoomStep, steps), kMinHalfHeight, kMaxHalfHeight);
  center = anchor + (center - anchor) * (next / halfHeight);
  halfHeight = next;
}

EditorView EditorView::Fit(glm::vec2 worldMin, glm::vec2 worldMax, glm::vec2 freeMin, glm::vec2 freeMax,
                           glm::vec2 screen) {
  const glm::vec2 world = glm::max(worldMax - worldMin, glm::vec2(1e-3f));
  const glm::vec2 free = glm::max(freeMax - freeMin, glm::vec2(1.0f));
  const float ppu = std::min(free.x / world.x, free.y / world.y);
  EditorView v;
  v.halfHeight = std::clamp(screen.y / (2.0f * ppu), kMinHalfHeight, kMaxHalfHeight);
  const float used = screen.y / (2.0f * v.halfHeight);
  v.center = (worldMin + worldMax) * 0.5f - ((freeMin + freeMax) * 0.5f - screen * 0.5f) / used;
  return v;
}

glm::vec2 SnapToGrid(glm::vec2 p, float step) {
  if (!(step > 0.0f)) return p;
  return {std::round(p.x / step) * step, std::round(p.y / step) * step};
}

float TickSpacing(float viewHeight) {
  for (float s : {1.0f, 2.0f, 5.0f, 10.0f})
    if (viewHeight / s <= 15.0f) return s;
  return 20.0f;
}

ItemOutline OutlineOf(const StageItem& item) {
  ItemOutline o;
  o.center = item.position;
  switch (item.ref.kind) {
    case StageItemKind::Pin:
      if (item.size.x > 0.0f && item.size.y > 0.0f) {
        o.points = Box(item.position, -item.size * 0.5f, item.size * 0.5f);
      } else {
        o.circle = true;
        o.radius = std::max(item.radius, kPinRadius);
      }
      break;
    case StageItemKind::IronBall:
      o.circle = true;
      o.radius = kIronBallRadius;
      break;
    case StageItemKind::StartPoint:
      o.points = Box(item.position, kStartMin, kStartMax);
      break;
    case StageItemKind::Goal:
      o.points = Box(item.position, kGoalMin, kGoalMax);
      break;
    case StageItemKind::Scenery:
      if (item.shape == SceneryShape::Slope) {
        for (glm::vec2 q : item.points) o.points.push_back(item.position + q);
      } else {
        o.points = Box(item.position, -item.size * 0.5f, item.size * 0.5f);
      }
      break;
  }
  return o;
}

std::optional<StageItemRef> PickItem(const std::vector<StageItem>& items, glm::vec2 p, float slack) {
  std::optional<StageItemRef> best;
  int bestRank = 0;
  for (const StageItem& item : items) {
    const ItemOutline o = OutlineOf(item);
    const float d = o.circle ? std::max(0.0f, glm::distance(p, o.center) - o.radius) : DistanceToPolygon(o.points, p);
    if (d > slack) continue;
    const int rank = PickRank(item.ref.kind);
    // Later items of the same rank are drawn over earlier ones, so they win a tie.
    if (!best || rank <= bestRank) best = item.ref, bestRank = rank;
  }
  return best;
}

std::optional<size_t> PickSlopePoint(const StageItem& item, glm::vec2 p, float radius) {
  if (item.ref.kind != StageItemKind::Scenery || item.shape != SceneryShape::Slope) return std::nullopt;
  std::optional<size_t> best;
  float bestD = radius;
  for (size_t i = 0; i < item.points.size(); ++i) {
    const float d = glm::distance(p, item.position + item.points[i]);
    if (d <= bestD) best = i, bestD = d;
  }
  return best;
}

}  // namespace Vorn
