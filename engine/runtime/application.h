// The program's main loop: a window with real time, or headless with fixed 1/60 s frames.
#pragma once

#include <functional>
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
  /// Asked when the user closes the window (its close button or Escape): return false to keep
  /// running, e.g. to ask about unsaved work first, then call Quit() when the user agrees.
  /// One guard at a time; an empty function removes it. Quit() and Fail() are never asked.
  static void SetCloseGuard(std::function<bool()> guard);
  /// What the window's close does: asks the guard, and ends the loop after the current frame
  /// when it agrees (or there is none). Returns whether it agreed.
  static bool RequestClose();
  /// Ends the loop after the current frame with exit code 2, for a fault the program cannot go on
  /// from (a scene or template it needs is missing); reason becomes one error line.
  static void Fail(std::string_view reason);
  /// True once Fail was called in this run (outside a run: since the last Run or engine reset).
  static bool HasFailed();
  /// Frames run so far by the loop.
  static long FrameCount();
};

}  // namespace engine
