// The audio sandbox: play clips, loop them, change their pitch, stop them, play forty at once.
#pragma once

namespace engine::samples {

/// The sandbox scene's name (`vorn --scene SoundLab`); the scene is content/scenes/SoundLab.json.
inline constexpr char kSoundLabScene[] = "SoundLab";

/// Registers the scene's controller component "SoundLabController" now and at every later boot
/// (again is harmless). Its scene file lays out three pads with AudioSources (a jingle, a click,
/// a looping music track), a row of buttons (pitch down and up, loop, forty at once, stop all)
/// and a grid of forty lights; clicks reach them through the camera ray. Main thread only.
void RegisterSoundLab();

}  // namespace engine::samples
