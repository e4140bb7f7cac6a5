// The program's main loop: a window with real time, or headless with fixed 1/60 s frames.
#pragma once

#include <string>

#include "engine/runtime/command_line.h"

namespace engine {

struct ApplicationInfo {
  std::string title = "Vorn";
  std::string bootScene = "Boot";
};

/// Runs the engine until the window closes, the frame count is reached or Quit() is called.
/// Main thread only.
class Application {
 public:
  /// Returns the process exit code: 0 when it ran, 2 when it could not start (the boot scene
  /// failed to load, no window, bad script), with the reason logged.
  static int Run(const CommandLine& options, const ApplicationInfo& info);
  /// Ends the loop after the current frame.
  static void Quit();
  /// Frames run so far by the loop.
  static long frameCount();
};

}  // namespace engine
