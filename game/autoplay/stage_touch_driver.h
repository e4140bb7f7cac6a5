// A finger that plays the live game: taps buttons, drags ropes between pins and waits for the run.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace Vorn {

class StageManager;

/// Drives the game through engine::Input's touch feed, the way a player's finger would: one touch
/// event per frame, fed in the Input phase (FramePriority::kDrivenTouches), so UI buttons, the
/// rope drag and every gate in between (input dispatcher, two-finger rule, an ad layer) see real
/// touches. Works under Application::Run (window or headless) and under a test harness that steps
/// frames. Every task resumes on the main thread in a frame's Tasks phase, after the frame's
/// updates have seen the event it fed. One task at a time per driver; the driver must outlive the
/// tasks it returned, and its cancellation token ends them (OperationCanceled). Main thread only.
class StageTouchDriver {
 public:
  /// The finger id the driver touches with (far from the mouse's and a test's fingers).
  static constexpr int kFingerId = 11;
  /// Moves in a rope drag between two pins (one frame each).
  static constexpr int kDragMoves = 12;
  /// How long a press waits for its button to become pressable, in frames.
  static constexpr int kButtonWaitFrames = 60 * 20;
  /// How long a run may take before it counts as undecided, in frames (a minute at 60 fps).
  static constexpr int kResultWaitFrames = 60 * 60;

  /// How a run ended, as the stage's result message told it.
  struct RunResult {
    /// A result arrived (false: the wait ran out).
    bool decided = false;
    bool won = false;
    /// engine::Time::FrameCount() of the frame the result arrived in.
    int64_t frame = 0;
    /// Frames from the start press to the result.
    int64_t frames = 0;
  };

  explicit StageTouchDriver(engine::task::CancellationToken token = {});
  /// Cancels its finger if it is still down (a task stopped mid-drag), so no press stays held.
  ~StageTouchDriver();
  StageTouchDriver(const StageTouchDriver&) = delete;
  StageTouchDriver& operator=(const StageTouchDriver&) = delete;

  /// Finger down at a screen point (pixels, bottom-left origin, y up) in one frame, up in the next.
  engine::task::Task<> Tap(glm::vec2 screen);
  /// Waits up to maxFrames for the button to be active and interactable, gives its layout a
  /// frame, then taps the centre of its on-screen rect until it reports a click (a tap the game
  /// did not take, during a fade for instance, is tried again). False when the button went away
  /// or no click happened within maxFrames.
  engine::task::Task<bool> PressButton(engine::Ref<engine::Button> button, int maxFrames = kButtonWaitFrames);
  /// Down at one world point of the stage plane, `moves` frames of moves to the other, up there,
  /// then a frame for the release and one for the stage's cool time. Points go to the screen
  /// through camera as it is in each frame; false when the camera went away.
  engine::task::Task<bool> DragWorld(engine::Ref<engine::Camera> camera, glm::vec3 from, glm::vec3 to,
                                     int moves = kDragMoves);
  /// Drags from the pin object named `from` to the one named `to` on the stage's pins. False when
  /// the stage or either pin is missing.
  engine::task::Task<bool> DragPins(engine::Ref<StageManager> stage, std::string from, std::string to,
                                    int moves = kDragMoves);
  /// Lays the ropes in order ({from pin, to pin} names), each drag `moves` frames long; returns
  /// how many ropes the stage took (its fixed-rope count grew by), stopping at the first missing
  /// pin.
  engine::task::Task<int> LaySolution(engine::Ref<StageManager> stage,
                                      std::vector<std::pair<std::string, std::string>> ropes,
                                      int moves = kDragMoves);
  /// The recorded solution of the stage being played (its StageSolution); empty when it has none.
  static std::vector<std::pair<std::string, std::string>> RecordedSolution(const StageManager& stage);
  /// Whether the stage being played carries a recorded solution.
  static bool HasRecordedSolution(const StageManager& stage);

  /// Waits up to maxFrames for the full-screen ad on screen (interstitial or rewarded video) to
  /// go away, pressing its close button whenever the desktop test network shows one (a rewarded
  /// video offers it once its countdown has run). Other networks close by themselves. True when
  /// no full-screen ad is showing (at once when none was).
  engine::task::Task<bool> CloseFullScreenAd(int maxFrames = kButtonWaitFrames);

  /// Presses the in-game screen's start button (the main game's UI scene); from then on the next
  /// stage result is recorded. False when there is no in-game screen or the press failed.
  engine::task::Task<bool> PressStart(int maxFrames = kButtonWaitFrames);
  /// Records the next stage result from now on (PressStart does it; for starts made otherwise).
  void ArmResult();
  /// Waits for the result armed by PressStart or ArmResult, up to maxFrames.
  engine::task::Task<RunResult> WaitForResult(int maxFrames = kResultWaitFrames);
  /// The result recorded since the last arming (decided false until one arrived).
  RunResult result() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Vorn
