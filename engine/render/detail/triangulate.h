// Splitting a simple polygon into triangles (ear clipping).
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine::detail {

/// Triangles covering a simple polygon given by its outline (either winding, no repeated closing
/// point), as index triples into points. Empty when fewer than three points or no area. Degenerate
/// outlines (self-touching, collinear runs) still yield a covering set without looping forever.
std::vector<int> Triangulate(std::span<const glm::vec2> points);

/// Twice the signed area (positive when the outline turns from +x towards +y).
float SignedArea2(std::span<const glm::vec2> points);

}  // namespace engine::detail
