// Cancellation tokens that fire when a scene object or component is destroyed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/task/cancellation.h"

namespace engine::task {

/// Cancelled when the component or its object is destroyed. Main thread only.
inline CancellationToken GetCancellationTokenOnDestroy(const Component& component) {
  return CancellationToken(component.GetLifetime());
}
/// Cancelled when the object is destroyed. Main thread only.
inline CancellationToken GetCancellationTokenOnDestroy(const GameObject& object) {
  return CancellationToken(object.GetLifetime());
}

}  // namespace engine::task
