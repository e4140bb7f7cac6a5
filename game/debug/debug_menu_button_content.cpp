// DebugMenuButtonContent: a button bound to an action.
#include "game/debug/debug_menu_button_content.h"

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"

namespace Vorn {

void DebugMenuButtonContent::ReadFields(engine::FieldReader& reader) {
  DebugMenuContentBase::ReadFields(reader);
  button = reader.Ref<engine::Button>("button");
}

void DebugMenuButtonContent::Init(const std::string& labelText, std::function<void()> onClick) {
  DebugMenuContentBase::Init(labelText);
  if (button == nullptr) return;
  button->OnClickedAsObservable()
      .Subscribe([onClick = std::move(onClick)] {
        if (onClick) onClick();
      })
      .AddTo(*this);
}

}  // namespace Vorn
