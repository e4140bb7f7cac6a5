// A debug menu control for a flag: a toggle bound to a getter and setter.
#pragma once

#include <functional>
#include <string>

#include "game/debug/debug_menu_content_base.h"

namespace engine {
class Toggle;
}

namespace Vorn {

/// Fields: `label`, `toggle` (path to a Toggle). Once when built and in every frame in which
/// currentValue changed, the toggle shows it and the setter receives it. Main thread.
class DebugMenuBoolContent final : public DebugMenuContentBase {
 public:
  using GetParamDelegate = std::function<bool()>;
  using SetParamDelegate = std::function<void(bool)>;

  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuBoolContent";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the label, reads the bound value once (defaultValue) and starts the per-frame watch.
  void Init(const std::string& labelText, GetParamDelegate getDelegate, SetParamDelegate setDelegate);
  /// Setter(defaultValue), then the toggle to defaultValue.
  void ResetValue() override;

  engine::Toggle* toggle = nullptr;
  bool defaultValue = false;
  bool currentValue = false;
  SetParamDelegate setDelegate;

 private:
  using DebugMenuContentBase::Init;
};

}  // namespace Vorn
