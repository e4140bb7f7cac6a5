// The game's debug menu: one sample group showing each kind of control.
#pragma once

#include <string>

#include "game/debug/debug_menu_base.h"

namespace Vorn {

/// Root component of the resource template "DebugMenu". Init adds the group "グループ名" with a
/// flag "bool値" (false at start), a number "float値" (0 at start, slider 1..10 widened to 0..10)
/// and a button "ボタン" that logs "ボタン押しました。". Main thread only.
class DebugMenu final : public DebugMenuBase {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.DebugMenu";
  std::string TypeName() const override { return std::string(FullTypeName); }

  /// The values the sample controls are bound to.
  bool boolValue() const { return boolValue_; }
  float floatValue() const { return floatValue_; }

 protected:
  void Init() override;

 private:
  bool boolValue_ = false;
  float floatValue_ = 0.0f;
};

}  // namespace Vorn
