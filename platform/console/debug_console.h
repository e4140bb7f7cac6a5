// The debug console: a 72 x 72 trigger in the top-left corner that opens a panel of options.
#pragma once

#include <memory>
#include <vector>

#include "platform/console/console_option.h"

namespace engine {
class GameObject;
}

namespace platform::console {

/// Process-wide; its objects survive scene changes. Built with UI canvases (one for the trigger,
/// one for the panel), each with a scaler, so a supporter can adjust them. The panel lists every
/// registered container's options: integers with their range and step, flags as toggles,
/// actions as buttons; rows refresh from the getters every frame while the panel is shown.
/// Main thread only; the engine reset forgets the console (its objects go with the scene reset).
class DebugConsole {
 public:
  /// Name of the console's root object.
  static constexpr const char* kRootName = "DebugConsole";
  /// Name of the trigger button's container (its rect sets the trigger's size).
  static constexpr const char* kTriggerContainerName = "DebugConsoleTrigger";
  /// Name of the panel's canvas object.
  static constexpr const char* kPanelName = "DebugConsolePanel";

  /// Builds the console's objects once; later calls do nothing.
  static void Initialize();
  static bool IsInitialized();
  /// The root object; null before Initialize.
  static engine::GameObject* Root();

  /// Adds a container to the panel (once); a shown panel is rebuilt.
  static void Register(std::shared_ptr<OptionsContainer> container);
  static const std::vector<std::shared_ptr<OptionsContainer>>& Containers();

  /// Shows the panel, building its rows from the registered containers.
  static void ShowPanel();
  /// Hides the debug panel (the trigger stays).
  static void HidePanel();
  static bool IsPanelShown();
};

}  // namespace platform::console
