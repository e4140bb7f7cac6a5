// The shared base of controls: interactable flag, state tints and the click handler.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/subject.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Graphic;

/// A control the user presses. It tints its target graphic (the Graphic on its object unless set)
/// by state: normalColor, pressedColor while a finger holds it, disabledColor while not
/// interactable. Clicks reach it only while it is interactable; other components on its object
/// (a click sound) get the same pointer events and can ask IsInteractable(). Main thread only.
class Selectable : public Component, public PointerHandler {
 public:
  bool IsMarkedInteractable() const { return interactable_; }
  void SetInteractable(bool on);
  /// interactable, and the component active and enabled.
  bool IsInteractable() const;
  /// A finger went down on it and has not been lifted or dragged away.
  bool IsPressed() const { return pressed_; }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* g);
  Color NormalColor() const { return normalColor_; }
  Color PressedColor() const { return pressedColor_; }
  Color DisabledColor() const { return disabledColor_; }
  void SetColors(Color normal, Color pressed, Color disabled);

  /// Each click while interactable.
  rx::Observable<PointerEvent> OnClickAsObservable() const { return clicked_.AsObservable(); }

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

  void ReadFields(FieldReader& reader) override;

 protected:
  Selectable() = default;
  /// What the control does on a click (after the click stream); only while interactable.
  virtual void OnClicked(const PointerEvent&) {}
  virtual void OnPressed(const PointerEvent&) {}
  virtual void OnReleased(const PointerEvent&) {}
  /// Re-applies the state tint.
  void RefreshTint();
  void OnEnable() override { RefreshTint(); }
  void OnDisable() override;
  void OnDestroy() override { clicked_.OnCompleted(); }

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> target_;
  Color normalColor_ = Color::White();
  Color pressedColor_ = Color::Rgb(200, 200, 200);
  Color disabledColor_ = Color::Rgb(200, 200, 200, 128);
  rx::Subject<PointerEvent> clicked_;
};

}  // namespace engine
