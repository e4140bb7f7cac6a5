// DebugMenuFloatContent: slider, number field and the per-frame push of currentValue to the setter.
#include "game/debug/debug_menu_float_content.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "game/debug/detail/number_text.h"

namespace Vorn {

void DebugMenuFloatContent::ReadFields(engine::FieldReader& reader) {
  DebugMenuContentBase::ReadFields(reader);
  slider = reader.Ref<engine::Slider>("slider");
  inputField = reader.Ref<engine::InputField>("inputField");
}

void DebugMenuFloatContent::Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setter,
                                 float min, float max) {
  DebugMenuContentBase::Init(labelText);
  const float value = getDelegate ? getDelegate() : 0.0f;
  defaultValue = value;
  currentValue = value;
  if (slider != nullptr) {
    slider->SetWholeNumbers(false);
    slider->SetRange(std::min(value, min), std::max(value, max));
    slider->SetValue(value, false);
    slider->OnValueChangedAsObservable().Subscribe([this](float v) { currentValue = v; }).AddTo(*this);
  }
  setDelegate = std::move(setter);
  if (inputField != nullptr) {
    inputField->OnEndEditAsObservable()
        .Subscribe([this](const std::string& text) {
          if (const auto typed = detail::ParseFloat(text); typed && *typed != currentValue)
            currentValue = *typed;
          else
            inputField->SetText(detail::FormatFixed4(currentValue));
        })
        .AddTo(*this);
  }
  engine::rx::EveryValueChanged(*this, [this] {
    return currentValue;
  }).Subscribe([this](float v) {
      Apply(v);
    }).AddTo(*this);
}

void DebugMenuFloatContent::Apply(float value) {
  if (slider != nullptr) {
    slider->SetValue(value);
    // The clamped value reaches the setter in the next frame (see the int control).
    currentValue = slider->Value();
  }
  if (inputField != nullptr) inputField->SetText(detail::FormatFixed4(value));
  if (setDelegate) setDelegate(value);
}

void DebugMenuFloatContent::ResetValue() {
  if (setDelegate) setDelegate(defaultValue);
  if (slider != nullptr) slider->SetValue(defaultValue);
  currentValue = defaultValue;
}

}  // namespace Vorn
