// An axis-aligned rectangle in screen points (origin at the bottom-left, y up).
#pragma once

#include <glm/glm.hpp>

namespace engine {

/// Corners of a rectangle; min is the bottom-left. Plain data.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 Size() const { return max - min; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  /// Edges included, so a touch on the border of a button still hits it.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  /// The overlap of two rectangles (empty, max < min, when they do not meet).
  UiRect Intersect(const UiRect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
  bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
