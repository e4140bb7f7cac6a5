// DebugMenuIntContent: slider, number field and the per-frame push of currentValue to the setter.
#include "game/debug/debug_menu_int_content.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "game/debug/detail/number_text.h"

namespace Vorn {

void DebugMenuIntContent::ReadFields(engine::FieldReader& reader) {
  DebugMenuContentBase::ReadFields(reader);
  slider = reader.Ref<engine::Slider>("slider");
  inputField = reader.Ref<engine::InputField>("inputField");
}

void DebugMenuIntContent::Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setter,
                               int min, int max) {
  DebugMenuContentBase::Init(labelText);
  const int value = getDelegate ? getDelegate() : 0;
  defaultValue = value;
  currentValue = value;
  if (slider != nullptr) {
    slider->SetWholeNumbers(true);
    slider->SetRange(static_cast<float>(std::min(value, min)), static_cast<float>(std::max(value, max)));
    slider->SetValue(static_cast<float>(value), false);
    slider->OnValueChangedAsObservable()
        .Subscribe([this](float v) { currentValue = static_cast<int>(v); })
        .AddTo(*this);
  }
  setDelegate = std::move(setter);
  if (inputField != nullptr) {
    inputField->OnEndEditAsObservable()
        .Subscribe([this](const std::string& text) {
          if (const auto typed = detail::ParseInt(text); typed && *typed != currentValue)
            currentValue = *typed;
          else
            inputField->SetText(std::to_string(currentValue));
        })
        .AddTo(*this);
  }
  engine::rx::EveryValueChanged(*this, [this] {
    return currentValue;
  }).Subscribe([this](int v) {
      Apply(v);
    }).AddTo(*this);
}

void DebugMenuIntContent::Apply(int value) {
  if (slider != nullptr) {
    slider->SetValue(static_cast<float>(value));
    // The slider keeps its range: its clamped value reaches the setter in the next frame, even
    // when the slider stood there already and so reported no change.
    currentValue = static_cast<int>(slider->Value());
  }
  if (inputField != nullptr) inputField->SetText(std::to_string(value));
  if (setDelegate) setDelegate(value);
}

void DebugMenuIntContent::ResetValue() {
  if (setDelegate) setDelegate(defaultValue);
  if (slider != nullptr) slider->SetValue(static_cast<float>(defaultValue));
  currentValue = defaultValue;
}

}  // namespace Vorn
