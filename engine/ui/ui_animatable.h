// The UI values an animator track can drive, as a table for the animator's property registry.
#pragma once

#include <span>

namespace engine {

class GameObject;

/// One animatable UI value: a track named `name` sets it on the target object from its keyed
/// number. `Apply` returns false when the object has nothing to animate (no Graphic, no UiImage,
/// no RectTransform), so the animator can report the fault once. Main thread only.
struct UiAnimatableProperty {
  const char* name;
  bool (*Apply)(GameObject& target, float value);
};

/// "uiColorR", "uiColorG", "uiColorB", "uiColorA" (a Graphic's colour channels, 0..1),
/// "fillAmount" (a UiImage, 0..1), "anchoredPositionX", "anchoredPositionY" (a RectTransform,
/// canvas units), "uiScale" (a RectTransform's local scale, both axes), "uiScaleX", "uiScaleY".
/// The UI scale names differ from the animator's own "scale", which drives the object's pose.
std::span<const UiAnimatableProperty> UiAnimatableProperties();

/// Registers every entry of the table with the animator's property registry as a Number track.
/// Called with the UI components' registration.
void RegisterUiAnimatableProperties();

}  // namespace engine
