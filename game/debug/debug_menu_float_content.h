// A debug menu control for a floating-point number: a continuous slider and a number field.
#pragma once

#include <functional>
#include <string>

#include "game/debug/debug_menu_content_base.h"

namespace engine {
class InputField;
class Slider;
}  // namespace engine

namespace Vorn {

/// As DebugMenuIntContent, for a float: the slider is continuous and the field shows four
/// decimals ("2.5000"). Text that is not a finite number puts the field back. Main thread.
class DebugMenuFloatContent final : public DebugMenuContentBase {
 public:
  using GetParamDelegate = std::function<float()>;
  using SetParamDelegate = std::function<void(float)>;

  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuFloatContent";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the label, reads the bound value once (defaultValue), spans the slider over min..max
  /// widened to include that value, and starts the per-frame watch.
  void Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setDelegate, float min,
            float max);
  /// Setter(defaultValue), then the slider to defaultValue.
  void ResetValue() override;

  engine::Slider* slider = nullptr;
  engine::InputField* inputField = nullptr;
  float defaultValue = 0.0f;
  float currentValue = 0.0f;
  SetParamDelegate setDelegate;

 private:
  using DebugMenuContentBase::Init;
  void Apply(float value);
};

}  // namespace Vorn
