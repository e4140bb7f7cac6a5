// A message popup with "yes" and "no" buttons (its close button serves as "no").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/base_popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vorn {

/// Fields: `closeButton`, `messageText`, `yesButton`, `yesButtonText`, `noButtonText`. A "yes"
/// click (at most once per 30 frames) runs Hide() (and so ClosedEvent), then the yes callback.
class YesNoPopup final : public BasePopup {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.YesNoPopup";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  void Init(const std::string& message, std::function<void()> onYesButtonClicked);
  void Init(const std::string& message, const std::string& yesButtonString, const std::string& noButtonString,
            std::function<void()> onYesButtonClicked);

  engine::Text* messageText = nullptr;
  engine::Button* yesButton = nullptr;
  engine::Text* yesButtonText = nullptr;
  engine::Text* noButtonText = nullptr;

 protected:
  void Awake() override;

 private:
  std::function<void()> onYes_;
  std::int64_t lastYesFrame_ = -1;
};

}  // namespace Vorn
