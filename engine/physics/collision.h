// What a collision or trigger event tells its subscribers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider;

/// A contact that began during the last fixed step, delivered after the step to both colliders.
/// For trigger events point, normal and relativeVelocity are zero.
struct Collision {
  Ref<Collider> collider;            ///< the collider whose stream delivers the event
  Ref<Collider> other;               ///< the collider it touched
  glm::vec2 point{0.0f};             ///< a world contact point
  glm::vec2 normal{0.0f};            ///< unit normal from collider towards other
  glm::vec2 relativeVelocity{0.0f};  ///< other's velocity minus collider's at the point, units/s
};

}  // namespace engine
