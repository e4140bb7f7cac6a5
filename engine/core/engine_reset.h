// One reset for every piece of process-wide state, so a boot, a shutdown or a test starts clean.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// Modules register a function that puts their process-wide state (statics, singletons, worker
/// threads) back to how a fresh process has it. `RunAll` runs them: `Runtime::Boot` and
/// `Runtime::Shutdown` call it, and so does the test harness between tests. Main thread only.
class EngineReset {
 public:
  using ResetFn = std::function<void()>;

  /// Registers a reset under a name; registering the same name again replaces the function, so
  /// a registration that runs on every boot is harmless. Resets run in registration order.
  static void Register(const std::string& name, ResetFn fn);
  /// Runs every registered reset. A reset must join any thread its module started.
  static void RunAll();
  /// True while `RunAll` is running (a reset may skip work that only matters at run time).
  static bool IsRunning();
};

}  // namespace engine
