// MainGameStageRun: the scene change, the override, the touches and the wait for the result.
#include "game/check/main_game_stage_run.h"

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "game/autoplay/stage_touch_driver.h"
#include "game/check/check_session.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/scene_name.h"
#include "game/flow/sequence_manager.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/title_ui.h"

namespace Vorn {
namespace {

MainGameModel& Model() { return MainGameModel::Instance(); }

// Frames for the scene change up to the title (fades and loads take well under this).
constexpr int kOpenFrames = 900;

}  // namespace

struct MainGameStageRun::Impl {
  CheckSession& session;
  StageSource source;
  std::shared_ptr<const engine::Template> stageTemplate;
  int sceneListener = 0;
  StageTouchDriver finger;
  bool inGame = false;

  explicit Impl(CheckSession& s) : session(s) {}

  static MainGameScene* Scene() { return engine::FindObjectOfType<MainGameScene>(); }
  StageManager* Manager() const {
    MainGameScene* s = Scene();
    return s ? s->stageManager() : nullptr;
  }

  // Steps the session until the finger's task is done (its own waits bound it); its result, or
  // `otherwise` when it failed.
  template <class T>
  T Await(engine::task::Task<T> task, T otherwise) {
    // The driver's waits end every task; this bound only guards against a task that never ends.
    session.StepUntil([&] { return task.IsCompleted(); }, StageTouchDriver::kButtonWaitFrames * 4);
    if (!task.IsSucceeded()) return otherwise;
    return task.GetResult();
  }
};

MainGameStageRun::MainGameStageRun(CheckSession& session) : impl_(std::make_unique<Impl>(session)) {}

MainGameStageRun::~MainGameStageRun() {
  if (impl_->sceneListener) engine::SceneManager::RemoveSceneLoadedListener(impl_->sceneListener);
}

StageController* MainGameStageRun::stage() const {
  StageManager* m = impl_->Manager();
  return m ? m->stageController() : nullptr;
}

StageManager* MainGameStageRun::stageManager() const { return impl_->Manager(); }

bool MainGameStageRun::Open(const StageSource& source, std::string* error) {
  impl_->source = source;
  if (!source.file.empty()) {
    auto loaded = engine::Template::Load(source.file);
    if (!loaded) {
      *error = "the template " + source.file.string() + " cannot be read: " + loaded.ErrorText();
      return false;
    }
    impl_->stageTemplate = *loaded;
  }
  // The stage manager reads its choice when the scene opens, a few frames after the load: the
  // override goes on as soon as the scene's objects are there.
  Impl* impl = impl_.get();
  impl_->sceneListener = engine::SceneManager::AddSceneLoadedListener([impl](engine::Scene& scene, auto) {
    if (scene.Name() != ToString(SceneName::MainGame)) return;
    for (StageManager* m : engine::FindObjectsOfType<StageManager>(true)) {
      if (impl->stageTemplate)
        m->SetStageTemplate(impl->stageTemplate);
      else
        m->SetStageOverride(impl->source.name);
    }
  });
  // The stage is met as a player meets it at its number (its level label, the first stage's
  // hint), in the session's own progress record; a template file on its own keeps stage 1.
  if (impl_->stageTemplate == nullptr)
    if (MasterDataManager* master = MasterDataManager::Instance())
      for (const StageMaster::Param& p : master->GetStageMaster())
        if (p.ResourceName() == source.name && p.StageNo() > 0) {
          GameManager::Instance().GetUserSaveData().SetStageNo(p.StageNo());
          break;
        }
  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
  const bool opened = impl_->session.StepUntil(
      [] {
        MainGameScene* s = Impl::Scene();
        return s && s->IsReady() && !SequenceManager::Instance().IsChanging() && Model().IsTitle();
      },
      kOpenFrames);
  if (!opened) {
    *error = "the main game did not reach its title";
    return false;
  }
  StageManager* m = impl_->Manager();
  const std::string wanted = impl_->stageTemplate ? impl_->stageTemplate->Name() : source.name;
  if (!m || !m->stageController() || m->loadedStageName() != wanted) {
    *error = "the stage '" + wanted + "' could not be placed";
    return false;
  }
  return true;
}

bool MainGameStageRun::EnterInGame(std::string* error) {
  if (impl_->inGame) return true;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  engine::Button* start = ui && ui->titleUi() ? ui->titleUi()->startButton() : nullptr;
  if (!start || !impl_->Await(impl_->finger.PressButton(start->GetRef<engine::Button>()), false) ||
      !Model().IsInGame()) {
    *error = "the title's start button did not start the stage";
    return false;
  }
  impl_->inGame = true;
  return true;
}

StageRunVerdict MainGameStageRun::Play(const StageRun& run, int maxFrames) {
  return Play(run, maxFrames, RunPerturbation{});
}

StageRunVerdict MainGameStageRun::Play(const StageRun& run, int maxFrames, const RunPerturbation& perturbation) {
  if (perturbation.frameSeed != 0)
    impl_->session.SetFrameTimes(
        [times = std::make_shared<WindowFrameTimes>(perturbation.frameSeed, perturbation.refreshRate)] {
          return times->Next();
        });
  StageRunVerdict v;
  v.run = run;
  std::string error;
  auto done = [&] {
    for (const std::string& e : impl_->session.errorLines()) v.errors.push_back(e);
    if (!error.empty()) v.errors.push_back(error);
    return v;
  };
  if (!EnterInGame(&error)) return done();
  StageManager* m = impl_->Manager();
  v.ropesLaid =
      impl_->Await(impl_->finger.LaySolution(m->GetRef<StageManager>(), run.ropes, perturbation.dragMoves), -1);
  if (v.ropesLaid < 0) {
    v.ropesLaid = 0;
    error = "the ropes could not be laid";
    return done();
  }
  v.ropeSpent = Model().TightenedRopeLength();
  v.ropeLeft = Model().MaxRopeLength() - v.ropeSpent;
  impl_->session.Step(perturbation.framesBeforeStart);
  if (!impl_->Await(impl_->finger.PressStart(), false)) {
    error = "the in-game start button did not start the run";
    return done();
  }
  const StageTouchDriver::RunResult result =
      impl_->Await(impl_->finger.WaitForResult(maxFrames), StageTouchDriver::RunResult{});
  v.decided = result.decided;
  v.won = result.decided && result.won;
  v.frame = result.decided ? static_cast<long>(result.frames) : -1;
  return done();
}

}  // namespace Vorn
