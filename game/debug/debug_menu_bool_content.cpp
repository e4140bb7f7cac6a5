// DebugMenuBoolContent: a toggle and the per-frame push of currentValue to the setter.
#include "game/debug/debug_menu_bool_content.h"

#include "engine/core/field_reader.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/toggle.h"

namespace Vorn {

void DebugMenuBoolContent::ReadFields(engine::FieldReader& reader) {
  DebugMenuContentBase::ReadFields(reader);
  toggle = reader.Ref<engine::Toggle>("toggle");
}

void DebugMenuBoolContent::Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setter) {
  DebugMenuContentBase::Init(labelText);
  const bool value = getDelegate && getDelegate();
  defaultValue = value;
  currentValue = value;
  if (toggle != nullptr) {
    toggle->SetIsOn(value, false);
    toggle->OnValueChangedAsObservable().Subscribe([this](bool on) { currentValue = on; }).AddTo(*this);
  }
  setDelegate = std::move(setter);
  engine::rx::EveryValueChanged(*this, [this] { return currentValue; })
      .Subscribe([this](bool on) {
        if (toggle != nullptr) toggle->SetIsOn(on, false);
        if (setDelegate) setDelegate(on);
      })
      .AddTo(*this);
}

void DebugMenuBoolContent::ResetValue() {
  if (setDelegate) setDelegate(defaultValue);
  if (toggle != nullptr) toggle->SetIsOn(defaultValue, false);
  currentValue = defaultValue;
}

}  // namespace Vorn
