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

/// Named priorities within a phase; lower runs first. Every hook that is not at the default
/// takes its number from here, so the order of a frame can be read in one place.
namespace FramePriority {
inline constexpr int kScriptedTouches = -100;  ///< Input: test touches, before the program's own input
inline constexpr int kDrivenTouches = -50;     ///< Input: a finger the program drives itself, after test touches
inline constexpr int kDeviceInput = 0;         ///< Input: window events and the program's touch script
inline constexpr int kDefault = 0;
inline constexpr int kHttp = -1100;          ///< Update: HTTP transfers move on; finished ones land first
inline constexpr int kAddressedContent = -1000;  ///< Update: finished loads land before any update reads them
inline constexpr int kAudio = -500;          ///< Update: playing sources advance their clocks before updates ask
inline constexpr int kUiDispatch = -400;     ///< Update: UI pointer events, after audio clocks, before game updates
inline constexpr int kAnimator = 1000;       ///< Update: animators step after game updates set parameters
inline constexpr int kSceneDraw = 1000;      ///< Render: the world, after anything that prepares drawing
inline constexpr int kAdTouches = 100;       ///< Input: the ad layer takes touches after every source
inline constexpr int kAdEvents = -900;       ///< Update: ad events reach the game before its updates
inline constexpr int kAdOverlay = 10000;     ///< Render overlay order: ads cover everything drawn
inline constexpr int kGuiInput = 1000;       ///< Input: the immediate GUI reads touches after every source fed them
inline constexpr int kUiClaim = 1100;        ///< Input: the UI canvases claim their fingers, after the GUI took its own
inline constexpr int kGuiDraw = 0;           ///< Gui: the immediate GUI's passes and drawing
}  // namespace FramePriority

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
