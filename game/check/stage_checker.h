// The stage checker's plays: every run of a stage's plan, and a picture of a stage.
#pragma once

#include <filesystem>
#include <string>

#include "game/check/stage_source.h"
#include "game/check/stage_verdict.h"

namespace Vorn {

struct StageCheckOptions {
  /// Content folder; empty means the default.
  std::filesystem::path contentRoot;
  /// A run still undecided this many frames after its start is stopped and counted undecided.
  int maxRunFrames = 3600;
  /// Plays only this run of the plan (its index; 0 is the solution) after the layout check, so
  /// the runs of one stage can be spread over processes; -1 plays them all. An index past the
  /// plan plays nothing.
  int onlyRun = -1;
  /// The stages as this asset server serves them (see CheckSession::Options); "" for the content's.
  std::string assetServer;
  std::string assetVersion;
};

/// Loads the stage through the real main game scene, checks its layout (start point, goal, pins,
/// recorded solution), then plays its run plan: the solution in the session that loaded it and
/// every other run in a fresh session, so no run sees another's state. A stage that cannot be
/// opened, or whose layout has problems, is not played. With options.onlyRun the verdict's runs
/// hold that one run (or none). Boots and shuts down the engine; call
/// with no engine booted. Main thread only.
StageVerdict CheckStage(const StageSource& source, const StageCheckOptions& options);

/// What ShootStage pictures: the in-game screen before any rope is laid; with `title`, the
/// title screen instead; with `solved`, the frame the recorded solution's run is decided, and
/// `framesAfter` frames later (the result screen, the goal zoom).
struct StageShot {
  bool solved = false;
  bool title = false;
  int framesAfter = 0;
  int width = 1334;
  int height = 750;
};

/// Writes a picture of the stage in the main game as `shot` asks. False with the reason in
/// *error. Main thread only, no engine booted.
bool ShootStage(const StageSource& source, const std::filesystem::path& png, const StageShot& shot,
                const StageCheckOptions& options, std::string* error);

}  // namespace Vorn
