// EditorView: zoom about a point, fitting, tick spacing and selection outlines in stage units.
#include "game/editor/editor_view.h"

#include <algorithm>
#include <cmath>

#include "game/editor/stage_picking.h"

namespace Vorn {

namespace {

std::vector<glm::vec2> Box(glm::vec2 c, glm::vec2 min, glm::vec2 max) {
  return {c + min, {c.x + max.x, c.y + min.y}, c + max, {c.x + min.x, c.y + max.y}};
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
        o.radius = std::max(item.radius, StagePickSizes::kPinRadius);
      }
      break;
    case StageItemKind::IronBall:
      o.circle = true;
      o.radius = std::max(item.radius, 0.3f);
      break;
    // The shapes the picking uses: the character centred on its start point, the goal's area.
    case StageItemKind::StartPoint:
      o.points = Box(item.position, -StagePickSizes::kCharacter * 0.5f, StagePickSizes::kCharacter * 0.5f);
      break;
    case StageItemKind::Goal: {
      const glm::vec2 size = glm::max(item.size, glm::vec2(1.0f));
      o.points = Box(item.position + item.offset, -size * 0.5f, size * 0.5f);
      break;
    }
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

}  // namespace Vorn
