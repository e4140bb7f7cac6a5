// Internal: small geometry helpers over ShapePrimitive.
#pragma once

#include <cmath>
#include <utility>

#include "engine/physics/collider_shape.h"

namespace engine::detail {

/// Fills the outward edge normals of a counter-clockwise polygon.
/// Both sides finite and greater than zero (box and capsule sizes).
inline bool IsPositiveSize(glm::vec2 s) { return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f; }
void ComputeNormals(ShapePrimitive& p);
float PolygonArea(const ShapePrimitive& p);
glm::vec2 PolygonCentroid(const ShapePrimitive& p);
/// Whether a point in the shape's frame lies inside it (boundary included).
bool Contains(const ShapePrimitive& p, glm::vec2 point);
/// World bounding box of the shape placed at pose.
std::pair<glm::vec2, glm::vec2> Bounds(const ShapePrimitive& p, const Pose2D& pose);

}  // namespace engine::detail
