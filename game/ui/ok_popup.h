// A message popup with one button (its close button serves as OK).
#pragma once

#include <string>

#include "game/ui/base_popup.h"

namespace engine {
class Text;
}

namespace Vorn {

/// Fields: `closeButton`, `messageText` (path to a Text).
class OkPopup final : public BasePopup {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.OkPopup";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the message text.
  void Init(const std::string& message);

  engine::Text* messageText = nullptr;
};

}  // namespace Vorn
