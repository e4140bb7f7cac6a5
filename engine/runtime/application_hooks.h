// Functions that run once the application has loaded, before its first scene opens.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// A start-up list for services that must exist before any scene (a debug console, a server
/// client). Application::Run calls RunLoaded after the engine has booted and the window or
/// headless device exists, right before it opens the first scene; functions run in registration
/// order on the main thread. Registrations stay for the process (like component registrations),
/// so each Run (and each test that calls RunLoaded) runs them again. A function that throws is
/// logged with its name and the rest still run. Main thread only.
class ApplicationHooks {
 public:
  /// Registers fn under a name (for the log); registering the same name again replaces it.
  static void OnLoaded(const std::string& name, std::function<void()> fn);
  /// Removes a registration; false when there is none by that name.
  static bool Remove(const std::string& name);
  /// Runs every registered function; the runtime calls it, tests and harnesses may.
  static void RunLoaded();
};

}  // namespace engine
