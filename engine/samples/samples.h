// The engine's runnable samples, registered as scenes the program can start with --scene.
#pragma once

namespace engine::samples {

/// Registers every sample scene by name (idempotent).
void RegisterSamples();

}  // namespace engine::samples
