// StageSnapshotPlayer: a session opened once, each run played in a fork of it.
#include "game/check/stage_snapshot_player.h"

#include "game/check/check_report.h"
#include "game/check/check_session.h"
#include "game/check/main_game_stage_run.h"
#include "game/check/stage_layout_check.h"
#include "platform/process/processes.h"

namespace Vorn {

// Opens a stage once in the constructor, then plays each rope set in a forked child that starts
// from that opened state. The child hands its run back as text: it returns a verdict in JSON,
// which Play parses in the parent. Problems found while opening are kept, and while there are any,
// Play answers with them and does not fork. Impl declares session before game because game is
// built from it and has to be destroyed first.
struct StageSnapshotPlayer::Impl {
  CheckSession session;
  MainGameStageRun game;

  explicit Impl(const StageCheckOptions& options)
      : session([&] {
          CheckSession::Options o;
          o.contentRoot = options.contentRoot;
          return o;
        }()),
        game(session) {}
};

StageSnapshotPlayer::StageSnapshotPlayer(const StageSource& source, const StageCheckOptions& options,
                                         platform::Processes& processes)
    : impl_(std::make_unique<Impl>(options)), options_(options), processes_(processes) {
  std::string error;
  if (!impl_->session.IsBooted()) {
    problems_.push_back("the engine did not boot");
  } else if (!impl_->game.Open(source, &error)) {
    problems_.push_back(error);
  } else {
    problems_ = CheckStageLayout(*impl_->game.stage());
    solution_ = RecordedSolution(*impl_->game.stage());
  }
  // Logged errors only add detail to a problem already found; on their own they do not make the
  // stage unplayable.
  if (!problems_.empty())
    for (const std::string& e : impl_->session.errorLines()) problems_.push_back("error: " + e);
}

// Defined here, where Impl is complete, because unique_ptr needs the whole type to delete it.
StageSnapshotPlayer::~StageSnapshotPlayer() = default;

StageRunVerdict StageSnapshotPlayer::Play(const std::vector<CheckRope>& ropes, const RunPerturbation& perturbation) {
  StageRun run{StageRunKind::Solution, -1, ropes};
  StageRunVerdict failed;
  failed.run = run;
  if (!problems_.empty()) {
    failed.errors = problems_;
    return failed;
  }
  // The copy hands its run back as a verdict line, the form the checker's children already use.
  const platform::ChildResult result = processes_.RunForked([&] {
    StageVerdict v;
    v.runs.push_back(impl_->game.Play(run, options_.maxRunFrames, perturbation));
    return StageVerdictJson(v);
  });
  if (std::optional<StageVerdict> v = ParseStageVerdictJson(result.output); v && v->runs.size() == 1)
    return std::move(v->runs.front());
  failed.errors.push_back("the run ended without a result (exit code " + std::to_string(result.exitCode) + ")");
  return failed;
}

}  // namespace Vorn
