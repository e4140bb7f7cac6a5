// YesNoPopup: the message, the captions and the yes button.
#include "game/ui/yes_no_popup.h"

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Vorn {

void YesNoPopup::ReadFields(engine::FieldReader& reader) {
  BasePopup::ReadFields(reader);
  messageText = reader.Ref<engine::Text>("messageText");
  yesButton = reader.Ref<engine::Button>("yesButton");
  yesButtonText = reader.Ref<engine::Text>("yesButtonText");
  noButtonText = reader.Ref<engine::Text>("noButtonText");
}

void YesNoPopup::Awake() {
  BasePopup::Awake();
  if (yesButton == nullptr) return;
  yesButton->OnClickedAsObservable()
      .Subscribe([this] {
        if (!AcceptClick(lastYesFrame_)) return;
        auto onYes = onYes_;  // Hide clears nothing of ours, but the object is on its way out
        Hide();
        if (onYes) onYes();
      })
      .AddTo(*this);
}

void YesNoPopup::Init(const std::string& message, std::function<void()> onYesButtonClicked) {
  if (messageText != nullptr) messageText->SetText(message);
  onYes_ = std::move(onYesButtonClicked);
}

void YesNoPopup::Init(const std::string& message, const std::string& yesButtonString, const std::string& noButtonString,
                      std::function<void()> onYesButtonClicked) {
  Init(message, std::move(onYesButtonClicked));
  if (yesButtonText != nullptr) yesButtonText->SetText(yesButtonString);
  if (noButtonText != nullptr) noButtonText->SetText(noButtonString);
}

}  // namespace Vorn
