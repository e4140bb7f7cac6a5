// Opens the debug menu from a scene: at start, and from a button of the scene.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace Vorn {

/// Fields: `path` (the menu's resource template, "DebugMenu"), `showOnStart` (false), `button`
/// (optional path to a Button that opens the menu). For sandbox scenes. Main thread only.
class DebugMenuLauncher final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuLauncher";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  std::string path = "DebugMenu";
  bool showOnStart = false;
  engine::Button* button = nullptr;

 protected:
  void Start() override;
};

}  // namespace Vorn
