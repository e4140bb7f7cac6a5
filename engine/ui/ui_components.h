// Registers the UI toolkit's component types and its process-wide state.
#pragma once

namespace engine {

/// Registers Canvas, CanvasScaler, RectTransform, Image (UiImage), Text, Button, Toggle, Slider,
/// InputField, ScrollRect, VerticalLayoutGroup and EventTrigger by name, the dispatcher's
/// reset with the engine reset, and its frame hook. Again is harmless. Main thread only.
void RegisterUiComponents();

}  // namespace engine
