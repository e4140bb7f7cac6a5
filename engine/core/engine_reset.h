// One reset for every piece of process-wide state, so a boot, a shutdown or a test starts clean.
#pragma once

#include <functional>
#include <string>

namespace engine {

/// When a reset runs within `EngineReset::RunAll`: stage by stage, and in registration order
/// within a stage, so a module's reset can rely on the stages before it having run.
enum class ResetStage {
  Objects,     ///< scenes and objects are destroyed while every module is still intact
  Work,        ///< waiting tasks are cancelled and worker threads joined: nothing completes late
               ///< (runs again after State, so resets of this stage must be repeatable)
  State,       ///< module statics and settings go back to a fresh process's values (the default)
  Singletons,  ///< framework and game singletons are dropped; the next use makes a new one
};

/// Modules register a function that puts their process-wide state (statics, singletons, worker
/// threads) back to how a fresh process has it. `RunAll` runs them: `Runtime::Boot` and
/// `Runtime::Shutdown` call it, and so does the test harness between tests. Main thread only.
class EngineReset {
 public:
  using ResetFn = std::function<void()>;

  /// Registers a reset under a name; registering the same name again replaces the function (and
  /// stage), so a registration that runs on every boot is harmless. Safe from static initialisers.
  static void Register(const std::string& name, ResetFn fn, ResetStage stage = ResetStage::State);
  /// Runs every registered reset, stage by stage. A reset must join any thread its module
  /// started. A reset registered while RunAll runs first runs on the next RunAll.
  static void RunAll();
  /// True while `RunAll` is running (a reset may skip work that only matters at run time).
  static bool IsRunning();
};

}  // namespace engine
