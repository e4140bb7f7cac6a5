// Selectable: state tints and the click gate.
#include "engine/ui/selectable.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) pressed_ = false;
  RefreshTint();
}

bool Selectable::IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = target_.Get()) return g;
  return GetGameObject().GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* g) {
  target_ = g ? g->GetRef<Graphic>() : Ref<Graphic>();
  RefreshTint();
}

void Selectable::SetColors(Color normal, Color pressed, Color disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  RefreshTint();
}

void Selectable::RefreshTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  g->SetTint(!interactable_ ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_);
}

void Selectable::OnDisable() {
  pressed_ = false;
  RefreshTint();
}

void Selectable::OnPointerDown(const PointerEvent& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint();
  OnPressed(e);
}

void Selectable::OnPointerUp(const PointerEvent& e) {
  bool was = pressed_;
  pressed_ = false;
  RefreshTint();
  if (was) OnReleased(e);
}

void Selectable::OnPointerClick(const PointerEvent& e) {
  if (!IsInteractable()) return;
  // Hold ourselves: a click handler may destroy this control.
  Ref<Selectable> self = GetRef<Selectable>();
  clicked_.OnNext(e);
  if (Selectable* s = self.Get(); s && s->IsInteractable()) s->OnClicked(e);
}

void Selectable::ReadFields(FieldReader& reader) {
  interactable_ = reader.Bool("interactable", interactable_);
  if (auto* g = reader.Ref<Graphic>("targetGraphic")) target_ = g->GetRef<Graphic>();
  normalColor_ = reader.Color("normalColor", normalColor_);
  pressedColor_ = reader.Color("pressedColor", pressedColor_);
  disabledColor_ = reader.Color("disabledColor", disabledColor_);
}

}  // namespace engine
