// DebugMenu: the game's groups and controls.
#include "game/debug/debug_menu.h"

#include "engine/core/log.h"

namespace Vorn {

void DebugMenu::Init() {
  DebugMenuBase::Init();
  const std::string key = AddGroup("グループ名");
  AddBoolContent(
      key, "bool値", [this] { return boolValue_; }, [this](bool v) { boolValue_ = v; });
  AddFloatContent(
      key, "float値", [this] { return floatValue_; }, [this](float v) { floatValue_ = v; }, 1.0f, 10.0f);
  AddButtonContent(key, "ボタン", [] { engine::Log::Info("ボタン押しました。"); });
}

}  // namespace Vorn
