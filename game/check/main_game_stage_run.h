// One run of a stage in the real main game scene: opened on its title, ropes laid by touch,
// started, played until the result.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/check/run_perturbation.h"
#include "game/check/stage_run_verdict.h"
#include "game/check/stage_source.h"

namespace Vorn {

class CheckSession;
class StageController;
class StageManager;

/// Drives the main game in a CheckSession the way a player does: the change to "MainGame",
/// the title's start button, each rope dragged from pin to pin through the stage camera, the
/// in-game start button. The stage is chosen with the stage manager's override, so the saved
/// progress is never read for it. One per session. Main thread only.
class MainGameStageRun {
 public:
  explicit MainGameStageRun(CheckSession& session);
  ~MainGameStageRun();
  MainGameStageRun(const MainGameStageRun&) = delete;
  MainGameStageRun& operator=(const MainGameStageRun&) = delete;

  /// Opens the main game on the stage and steps until its title shows with the stage placed.
  /// False, with the reason in *error, when the scene does not get there or another stage
  /// (or none) was placed.
  bool Open(const StageSource& source, std::string* error);
  /// The placed stage (null before Open succeeded).
  StageController* stage() const;
  StageManager* stageManager() const;

  /// Presses the title's start, lays run.ropes by touch, presses the in-game start and steps
  /// until the result is decided or maxFrames passed after the start. Errors are the session's
  /// error lines from Open on, plus any step the run could not take.
  StageRunVerdict Play(const StageRun& run, int maxFrames);
  /// Play with a hand's and a window's differences: the drags' length, a pause before Start, and
  /// from the title's start on the window's frame times (the session keeps them afterwards).
  StageRunVerdict Play(const StageRun& run, int maxFrames, const RunPerturbation& perturbation);

  /// Title start and the ropes laid, not started (for a picture of the stage as laid out).
  bool EnterInGame(std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Vorn
