// Start-up and shut-down of the engine's process-wide services, shared by the program and tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class RenderDevice;

struct RuntimeConfig {
  /// Content folder; empty keeps the default (VORN_CONTENT_DIR or the source tree's content/).
  std::filesystem::path contentRoot;
  /// Persistent data folder; empty keeps the default.
  std::filesystem::path dataDir;
  /// The data folder is thrown away after the run (tests, the stage checker): the preferences are
  /// written without waiting for the disk (PreferenceStore::Durability::Scratch).
  bool scratchData = false;
};

/// Boots the engine once per process (or per test): folders, preferences, component types, the
/// scene list and the per-frame hooks of the content loader. Main thread only.
class Runtime {
 public:
  /// Runs the engine reset (EngineReset::RunAll), then brings everything up. Returns false (with
  /// a logged error) when the data folder can't be made.
  static bool Boot(const RuntimeConfig& config);
  /// Destroys every scene and object, flushes and closes preferences, then runs the engine reset:
  /// every module's process-wide state, and the framework's and game's singletons, start fresh.
  static void Shutdown();
  static bool IsBooted();
  /// Adds a registration function run at every Boot (games register their component types).
  static void AddComponentRegistration(std::function<void()> registration);
};

}  // namespace engine
