// UI component registration.
#include "engine/ui/ui_components.h"

#include "engine/ui/ui_animatable.h"

#include "engine/core/component_registry.h"
#include "engine/core/engine_reset.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/detail/ui_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void RegisterUiComponents() {
  RegisterUiAnimatableProperties();
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<UiImage>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<Slider>("Slider");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<EventTrigger>("EventTrigger");
  EngineReset::Register("engine.ui.EventSystem", [] { EventSystem::Reset(); });
  EngineReset::Register("engine.ui.ScreenOverlay", [] { ScreenOverlay::Reset(); });
  ui_detail::UiSystem::EnsureHooks();
}

}  // namespace engine
