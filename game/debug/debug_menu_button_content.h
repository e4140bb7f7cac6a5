// A debug menu control that runs an action when its button is pressed.
#pragma once

#include <functional>
#include <string>

#include "game/debug/debug_menu_content_base.h"

namespace engine {
class Button;
}

namespace Vorn {

/// Fields: `label`, `button` (path to a Button). Every click runs the action (no rate limit).
/// Main thread only.
class DebugMenuButtonContent final : public DebugMenuContentBase {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuButtonContent";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the label and wires the button to `onClick` (an empty action does nothing).
  void Init(const std::string& labelText, std::function<void()> onClick);
  /// A button holds no value.
  void ResetValue() override {}

  engine::Button* button = nullptr;

 private:
  using DebugMenuContentBase::Init;
};

}  // namespace Vorn
