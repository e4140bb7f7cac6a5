// The UI sandbox: every control of the UI toolkit, live, on a canvas scaled from 1334 x 750.
#pragma once

namespace engine::samples {

/// The sandbox scene's name (`vorn --scene UiLab`); the layout is content/scenes/UiLab.json.
inline constexpr char kUiLabScene[] = "UiLab";

/// Registers the scene's controller component "Samples.UiLab" (at every boot; again is harmless).
/// In the scene the buttons, toggle, slider, text box and the list of stages report what they
/// did on the status line; the toggle enables the second button, the slider fills the level bar;
/// a radial timer and the rope gauge run by themselves. Main thread only.
void RegisterUiLab();

}  // namespace engine::samples
