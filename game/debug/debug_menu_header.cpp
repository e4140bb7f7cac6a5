// DebugMenuHeader: the header's text and its click stream.
#include "game/debug/debug_menu_header.h"

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Vorn {

void DebugMenuHeader::ReadFields(engine::FieldReader& reader) {
  label = reader.Ref<engine::Text>("label");
  button = reader.Ref<engine::Button>("button");
}

void DebugMenuHeader::Init(const std::string& labelText) {
  if (label != nullptr) label->SetText(labelText);
}

engine::rx::Observable<engine::rx::Unit> DebugMenuHeader::OnClickAsObservable() const {
  return button != nullptr ? button->OnClickedAsObservable() : engine::rx::Never<engine::rx::Unit>();
}

}  // namespace Vorn
