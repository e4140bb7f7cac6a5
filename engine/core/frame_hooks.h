// The phases of one frame and the hooks modules register to run in them.
#pragma once

#include <functional>

namespace engine {

/// Phases in the order the runtime runs them each frame.
enum class FramePhase {
  Input,        ///< touches and window events are read
  FixedStep,    ///< once per fixed step (0..n times a frame); physics and rope step here
  FixedUpdate,  ///< once per fixed step, after the physics step: fixed-step streams
  Update,       ///< per-frame streams
  Tasks,        ///< task continuations waiting for this frame
  LateUpdate,   ///< late-frame streams
  Render,       ///< drawing
  Gui,          ///< immediate-mode GUI over the frame
  EndOfFrame,   ///< deferred destroys, scene loads
};

/// Registry of per-phase callbacks. Modules register once at start-up; order within a phase is
/// by priority, then registration. Main thread only.
class FrameHooks {
 public:
  using Hook = std::function<void()>;

  /// Adds a hook; lower priority runs first. Returns an id for Remove.
  static int Add(FramePhase phase, Hook hook, int priority = 0);
  static void Remove(int id);
  /// Runs every hook of a phase.
  static void Run(FramePhase phase);
};

}  // namespace engine
