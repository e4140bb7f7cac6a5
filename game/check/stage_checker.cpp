// CheckStage and ShootStage over a CheckSession each.
#include "game/check/stage_checker.h"

#include "game/check/check_session.h"
#include "game/check/main_game_stage_run.h"
#include "game/check/stage_layout_check.h"

namespace Vorn {
namespace {

CheckSession::Options SessionOptions(const StageCheckOptions& options, int width = 0, int height = 0) {
  CheckSession::Options o;
  o.contentRoot = options.contentRoot;
  o.renderWidth = width;
  o.renderHeight = height;
  o.assetServer = options.assetServer;
  o.assetVersion = options.assetVersion;
  return o;
}

// Why a session could not open the stage, with the error lines it logged on the way.
std::vector<std::string> OpenProblems(const CheckSession& session, const std::string& error) {
  std::vector<std::string> problems{error};
  for (const std::string& e : session.errorLines()) problems.push_back("error: " + e);
  return problems;
}

}  // namespace

StageVerdict CheckStage(const StageSource& source, const StageCheckOptions& options) {
  StageVerdict verdict;
  verdict.name = source.DisplayName();
  std::vector<StageRun> plan;
  {
    CheckSession session(SessionOptions(options));
    MainGameStageRun game(session);
    std::string error;
    if (!session.IsBooted()) {
      verdict.problems = OpenProblems(session, "the engine did not boot");
      return verdict;
    }
    if (!game.Open(source, &error)) {
      verdict.problems = OpenProblems(session, error);
      return verdict;
    }
    verdict.problems = CheckStageLayout(*game.stage());
    verdict.solution = RecordedSolution(*game.stage());
    if (!verdict.problems.empty()) {
      // What the stage's own components said about it while it was placed.
      for (const std::string& e : session.errorLines()) verdict.problems.push_back("error: " + e);
      return verdict;
    }
    plan = PlanStageRuns(verdict.solution);
    if (options.onlyRun >= 0) {
      if (static_cast<size_t>(options.onlyRun) < plan.size())
        verdict.runs.push_back(game.Play(plan[static_cast<size_t>(options.onlyRun)], options.maxRunFrames));
      return verdict;
    }
    verdict.runs.push_back(game.Play(plan.front(), options.maxRunFrames));
  }
  for (size_t i = 1; i < plan.size(); ++i) {
    CheckSession session(SessionOptions(options));
    MainGameStageRun game(session);
    std::string error;
    if (!session.IsBooted() || !game.Open(source, &error)) {
      StageRunVerdict v;
      v.run = plan[i];
      v.errors = OpenProblems(session, error.empty() ? "the engine did not boot" : error);
      verdict.runs.push_back(std::move(v));
      continue;
    }
    verdict.runs.push_back(game.Play(plan[i], options.maxRunFrames));
  }
  return verdict;
}

bool ShootStage(const StageSource& source, const std::filesystem::path& png, const StageShot& shot,
                const StageCheckOptions& options, std::string* error) {
  CheckSession session(SessionOptions(options, shot.width, shot.height));
  MainGameStageRun game(session);
  if (!session.IsBooted()) {
    *error = "the engine did not boot";
    return false;
  }
  if (!game.Open(source, error)) return false;
  if (shot.title) {
    session.Step(30);
  } else if (!shot.solved) {
    if (!game.EnterInGame(error)) return false;
    session.Step(30);  // the in-game screen's own opening
  } else {
    const std::vector<CheckRope> solution = RecordedSolution(*game.stage());
    if (solution.empty()) {
      *error = "the stage has no recorded solution";
      return false;
    }
    const StageRunVerdict v = game.Play(PlanStageRuns(solution).front(), options.maxRunFrames);
    if (!v.decided) {
      *error = "the solution's run was not decided";
      return false;
    }
    if (shot.framesAfter > 0) session.Step(shot.framesAfter);
  }
  if (!session.Screenshot(png)) {
    *error = "the picture could not be written to " + png.string();
    return false;
  }
  return true;
}

}  // namespace Vorn
