// A debug menu control for a whole number: a slider and a number field bound to a getter and setter.
#pragma once

#include <functional>
#include <string>

#include "game/debug/debug_menu_content_base.h"

namespace engine {
class InputField;
class Slider;
}  // namespace engine

namespace Vorn {

/// Fields: `label`, `slider` (path to a Slider; made whole-number), `inputField` (path to an
/// InputField). The bound value follows currentValue: once when built and then in every frame in
/// which currentValue changed, the slider and field show it and the setter receives it. A number
/// typed outside the slider's range reaches the setter once; the slider's clamped value follows
/// in the next frame. Text that does not parse puts the field back to currentValue. Main thread.
class DebugMenuIntContent final : public DebugMenuContentBase {
 public:
  using GetParamDelegate = std::function<int()>;
  using SetParamDelegate = std::function<void(int)>;

  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuIntContent";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the label, reads the bound value once (defaultValue), spans the slider over min..max
  /// widened to include that value, and starts the per-frame watch.
  void Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setDelegate, int min, int max);
  /// Setter(defaultValue), then the slider to defaultValue.
  void ResetValue() override;

  engine::Slider* slider = nullptr;
  engine::InputField* inputField = nullptr;
  int defaultValue = 0;
  int currentValue = 0;
  SetParamDelegate setDelegate;

 private:
  using DebugMenuContentBase::Init;
  void Apply(int value);
};

}  // namespace Vorn
