// One frame of the engine in the fixed order every module relies on.
#pragma once

namespace engine {

/// Runs frames: input -> scene-load completions and Start calls -> fixed steps -> Start calls of
/// objects the steps made -> update streams -> task continuations -> late update -> render -> GUI
/// -> end of frame (deferred destroys, scene loads). Main thread only.
class FrameLoop {
 public:
  /// Advances one frame of dt seconds. Fixed steps run as many times as the accumulated time
  /// allows (exactly once when dt equals the fixed step), at most maxFixedSteps.
  static void Step(double dt);
  /// Forgets accumulated fixed-step time (start-up, tests).
  static void Reset();
  /// Fixed steps run in the last Step.
  static int LastFixedSteps();
  static constexpr int kMaxFixedSteps = 5;
};

}  // namespace engine
