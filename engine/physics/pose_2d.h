// A rigid pose in the x/y plane: a position and a turn.
#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace engine {

/// Where a frame's origin is (world units) and how far it is turned (radians, counter-clockwise).
struct Pose2D {
  glm::vec2 position{0.0f};
  float angle = 0.0f;

  /// A point of the frame in world coordinates.
  glm::vec2 Apply(glm::vec2 local) const {
    float c = std::cos(angle), s = std::sin(angle);
    return position + glm::vec2(c * local.x - s * local.y, s * local.x + c * local.y);
  }
  /// A world point in the frame's coordinates.
  glm::vec2 ApplyInverse(glm::vec2 world) const {
    float c = std::cos(angle), s = std::sin(angle);
    glm::vec2 d = world - position;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
  }
  /// A direction of the frame in world coordinates.
  glm::vec2 Rotate(glm::vec2 local) const {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * local.x - s * local.y, s * local.x + c * local.y};
  }
};

}  // namespace engine
