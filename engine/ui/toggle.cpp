// Toggle: value, mark and stream.
#include "engine/ui/toggle.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowMark();
  if (notify) changed_.OnNext(on);
}

void Toggle::SetGraphic(Graphic* g) {
  graphic_ = g ? g->GetRef<Graphic>() : Ref<Graphic>();
  ShowMark();
}

void Toggle::ShowMark() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnDestroy() {
  Selectable::OnDestroy();
  changed_.OnCompleted();
}

void Toggle::ReadFields(FieldReader& reader) {
  Selectable::ReadFields(reader);
  isOn_ = reader.Bool("isOn", isOn_);
  if (auto* g = reader.Ref<Graphic>("graphic")) graphic_ = g->GetRef<Graphic>();
}

}  // namespace engine
