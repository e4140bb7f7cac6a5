// DebugMenuLauncher: Show at start and on the scene's button.
#include "game/debug/debug_menu_launcher.h"

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "game/debug/debug_menu_base.h"

namespace Vorn {

void DebugMenuLauncher::ReadFields(engine::FieldReader& reader) {
  path = reader.String("path", path);
  showOnStart = reader.Bool("showOnStart", showOnStart);
  button = reader.Ref<engine::Button>("button");
}

void DebugMenuLauncher::Start() {
  if (button != nullptr) button->OnClickedAsObservable().Subscribe([this] { DebugMenuBase::Show(path); }).AddTo(*this);
  if (showOnStart) DebugMenuBase::Show(path);
}

}  // namespace Vorn
