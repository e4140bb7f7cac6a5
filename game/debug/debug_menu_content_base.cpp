// DebugMenuContentBase: the label every control carries.
#include "game/debug/debug_menu_content_base.h"

#include "engine/core/field_reader.h"
#include "engine/ui/text.h"

namespace Vorn {

void DebugMenuContentBase::ReadFields(engine::FieldReader& reader) { label = reader.Ref<engine::Text>("label"); }

void DebugMenuContentBase::Init(const std::string& labelText) {
  if (label != nullptr) label->SetText(labelText);
}

}  // namespace Vorn
