// Hooks the audio module into the engine: component names, clip readers, the frame clock, reset.
#pragma once

namespace engine {

/// Registers "AudioSource", the ".wav" and ".ogg" clip readers, the per-frame advance of playing
/// sources and the module's reset (idempotent; run at every boot). Main thread only.
void RegisterAudioComponents();

}  // namespace engine
