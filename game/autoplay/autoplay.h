// Autoplay: the game plays its own stages by their recorded solutions, through the real screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace Vorn {

/// What one autoplayed stage came to.
struct AutoplayStage {
  /// 1 for the first stage of this autoplay.
  int index = 0;
  /// The saved stage number it was played under.
  int stageNo = 0;
  /// Its template ("Stage003").
  std::string stageName;
  /// Drawn at random (past the last master stage).
  bool random = false;
  /// The stage carries a recorded solution (without one it is played with no rope).
  bool hadSolution = false;
  /// Won on some attempt; otherwise it was skipped through the rewarded video.
  bool won = false;
  /// Runs played: 1, or 2 after a retry.
  int attempts = 0;
  /// Frames of the deciding run, from the start press to the result.
  int64_t runFrames = 0;
  /// Frames from its title to the next stage's title.
  int64_t frames = 0;
  /// Resident memory (kB) once the next stage's title was up and this one released; -1 unknown.
  int64_t residentKb = -1;
};

/// How a whole autoplay went.
struct AutoplayResult {
  std::vector<AutoplayStage> stages;
  /// Every asked stage was played and the next one opened.
  bool completed = false;
  /// Why it stopped, or what was wrong with content it played on through (a stage without a
  /// solution); empty when nothing was.
  std::vector<std::string> problems;
  /// Error and exception lines the engine log wrote during the autoplay.
  int errorLines = 0;
  /// Stages in the master: the first pass over the stage set ends with stage index masterStages.
  int masterStages = 0;
  /// The stage number the game's own loading code reads back from the store at the end (0 when
  /// nothing was saved).
  int savedStageNo = 0;
  /// Whether the store is backed by a file; when not, savedStageNo lives in memory only and is
  /// gone with the process.
  bool saveIsDurable = true;
  /// engine::Time::FrameCount() at the start and the end.
  int64_t firstFrame = 0;
  int64_t lastFrame = 0;
};

struct AutoplayOptions {
  /// Stages to play, from the saved stage on.
  int stages = 1;
  /// Receives each line the autoplay reports ("autoplay: stage 3 (Stage003) won in 412 frames"
  /// ...); null writes them to stdout.
  std::function<void(const std::string&)> lineSink;
  /// When set, a CSV file written as stages finish: a header, then one row per stage.
  std::string reportFile;
};

/// Plays stages through the live main game: waits for the title, presses its start button, lays
/// the recorded solution by touch, presses start, and on a win presses the result's "next"; a
/// loss is retried once (the retry button) and then skipped with the failure screen's button
/// through the rewarded video, whose close button is pressed when its countdown has run (so are
/// interstitials'). Every step is a StageTouchDriver touch. Main thread only.
class Autoplay {
 public:
  /// Longest wait for a screen or a button, frames.
  static constexpr int kScreenWaitFrames = 60 * 30;

  /// Plays options.stages stages. Ends (without throwing) when they are done or when it cannot
  /// go on: a title, button or result that never came is a problem and ends it. A stage without
  /// a solution is a problem but is played on without ropes (it loses and is skipped).
  static engine::task::Task<AutoplayResult> Play(AutoplayOptions options, engine::task::CancellationToken token = {});

  /// For the program: once the application has loaded, Play starts; when it ends the program
  /// quits, through engine::Application::Fail with the first problem when there was one.
  static void RegisterInProgram(AutoplayOptions options);

  /// "autoplay: stage 3 (Stage003) won in 412 frames, rss 81234 kB" and the like.
  static std::string StageLine(const AutoplayStage& stage);
  /// The closing line: stages, wins, skips, error lines, frames, the saved stage, resident memory.
  static std::string SummaryLine(const AutoplayResult& result);
};

}  // namespace Vorn
