// Start-up entry point of the rope module.
#pragma once

namespace engine {

/// Registers Rope, RopeAttachment, RopeCollider and RopeRenderer by name and joins the rope
/// simulation to the physics step (registering the physics types too). Idempotent; call once
/// at start-up on the main thread.
void RegisterRopeComponents();

}  // namespace engine
