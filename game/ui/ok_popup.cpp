// OkPopup: the message.
#include "game/ui/ok_popup.h"

#include "engine/core/field_reader.h"
#include "engine/ui/text.h"

namespace Vorn {

void OkPopup::ReadFields(engine::FieldReader& reader) {
  BasePopup::ReadFields(reader);
  messageText = reader.Ref<engine::Text>("messageText");
}

void OkPopup::Init(const std::string& message) {
  if (messageText != nullptr) messageText->SetText(message);
}

}  // namespace Vorn
