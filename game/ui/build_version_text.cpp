// BuildVersionText: the label in debug mode, nothing otherwise.
#include "game/ui/build_version_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/core/basic_config.h"
#include "framework/core/plugin_manager.h"

namespace Vorn {

std::string BuildVersionText::Label(const std::string& version, const std::string& buildNumber) {
  return "Ver." + version + "(#" + buildNumber + ")";
}

void BuildVersionText::Start() {
  if (!KQ::BasicConfig::IsDebugModeActive()) {
    engine::Destroy(&GetGameObject());
    return;
  }
  const auto config = KQ::BasicConfig::Instance();
  const std::string build = config != nullptr ? config->BuildNumber() : std::string();
  if (auto* text = GetGameObject().GetComponent<engine::Text>())
    text->SetText(Label(KQ::PluginManager::GetBundleVersion(), build));
}

}  // namespace Vorn
