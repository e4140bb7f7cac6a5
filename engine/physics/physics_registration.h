// Start-up entry point of the physics module.
#pragma once

namespace engine {

/// Registers Body and the collider types by name and hooks the physics step into the frame's
/// fixed step. Idempotent; call once at start-up on the main thread.
void RegisterPhysicsComponents();

}  // namespace engine
