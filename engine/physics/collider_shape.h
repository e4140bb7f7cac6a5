// Plain geometry of a collider, for code that works with shapes outside Box2D (the rope).
#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/physics/pose_2d.h"

namespace engine {

/// One convex piece of a collider: a circle, a capsule (a segment with a radius) or a convex
/// polygon. Coordinates are in the frame of the body the collider is attached to.
struct ShapePrimitive {
  enum class Kind { Circle, Capsule, Polygon };
  static constexpr int kMaxVertices = 8;

  Kind kind = Kind::Circle;
  glm::vec2 a{0.0f};    ///< circle centre, or first end of a capsule's core segment
  glm::vec2 b{0.0f};    ///< second end of a capsule's core segment
  float radius = 0.0f;  ///< circle and capsule radius; 0 for polygons
  int count = 0;        ///< polygon vertex count (3..8), counter-clockwise
  std::array<glm::vec2, kMaxVertices> vertices{};
  std::array<glm::vec2, kMaxVertices> normals{};  ///< outward unit normal of edge i -> i+1
};

}  // namespace engine
