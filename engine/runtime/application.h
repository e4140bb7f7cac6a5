// The program's main loop: a window with real time, or headless with fixed 1/60 s frames.
#pragma once

#include <string>
#include <string_view>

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
  /// Returns the process exit code: 0 when it ran, 2 when it could not start or go on (the first
  /// scene is missing or failed to load, no window, bad script, Fail), with the reason logged.
  static int Run(const CommandLine& options, const ApplicationInfo& info);
  /// Ends the loop after the current frame.
  static void Quit();
  /// Ends the loop after the current frame with exit code 2, for a fault the program cannot go on
  /// from (a scene or template it needs is missing); reason becomes one error line.
  static void Fail(std::string_view reason);
  /// True once Fail was called in this run (outside a run: since the last Run or engine reset).
  static bool HasFailed();
  /// Frames run so far by the loop.
  static long frameCount();
};

}  // namespace engine
