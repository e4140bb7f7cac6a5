// Internal: contact between one rope segment (a capsule) and one collider piece.
#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider_shape.h"

namespace engine::detail {

/// Where a rope segment a..b of radius r overlaps a shape, all in the shape's frame.
struct SegmentContact {
  float t = 0.0f;                ///< point along the segment (0 at a, 1 at b)
  glm::vec2 normal{0.0f, 1.0f};  ///< unit, from the shape towards the rope
  float depth = 0.0f;            ///< how far the rope must move along normal to just touch
  glm::vec2 shapePoint{0.0f};    ///< the touched point on the shape's surface
};

/// True when the segment's capsule overlaps the shape; fills out then.
bool FindSegmentContact(const ShapePrimitive& shape, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out);

/// Closest points between segments p1..q1 and p2..q2: parameters s (on the first) and t.
void ClosestSegmentParams(glm::vec2 p1, glm::vec2 q1, glm::vec2 p2, glm::vec2 q2, float& s, float& t);

}  // namespace engine::detail
