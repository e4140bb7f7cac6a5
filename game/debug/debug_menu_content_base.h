// The common base of the debug menu's controls: a label and a way back to the build-time value.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace Vorn {

/// Base of every debug menu control. Field: `label` (path to the Text that shows the control's
/// name). Controls are made from templates by DebugMenuBase. Main thread only.
class DebugMenuContentBase : public engine::Component {
 public:
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the label text.
  virtual void Init(const std::string& labelText);
  /// Puts the bound value back to what it was when the control was built.
  virtual void ResetValue() = 0;

  engine::Text* label = nullptr;
};

}  // namespace Vorn
