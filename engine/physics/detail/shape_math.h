// Internal: small geometry helpers over ShapePrimitive.
#pragma once

#include <utility>

#include "engine/physics/collider_shape.h"

namespace engine::detail {

/// Fills the outward edge normals of a counter-clockwise polygon.
void ComputeNormals(ShapePrimitive& p);
float PolygonArea(const ShapePrimitive& p);
glm::vec2 PolygonCentroid(const ShapePrimitive& p);
/// Whether a point in the shape's frame lies inside it (boundary included).
bool Contains(const ShapePrimitive& p, glm::vec2 point);
/// World bounding box of the shape placed at pose.
std::pair<glm::vec2, glm::vec2> Bounds(const ShapePrimitive& p, const Pose2D& pose);

}  // namespace engine::detail
