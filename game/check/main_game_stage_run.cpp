// MainGameStageRun: the scene change, the override, the touches and the wait for the result.
#include "game/check/main_game_stage_run.h"

#include <vector>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/check/check_session.h"
#include "game/flow/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/scene_name.h"
#include "game/flow/sequence_manager.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/title_ui.h"

namespace Vorn {
namespace {

MainGameModel& Model() { return MainGameModel::Instance(); }

// Frames a drag takes from pin to pin, like a quick finger.
constexpr int kDragMoves = 12;
// Frames for the scene change up to the title (fades and loads take well under this).
constexpr int kOpenFrames = 900;

}  // namespace

struct MainGameStageRun::Impl {
  CheckSession& session;
  StageSource source;
  std::shared_ptr<const engine::Template> stageTemplate;
  int sceneListener = 0;
  int touchHook = 0;
  struct Touch {
    int phase;  // 0 down, 1 move, 2 up
    glm::vec2 p;
  };
  std::vector<Touch> pending;
  bool inGame = false;

  explicit Impl(CheckSession& s) : session(s) {}

  static MainGameScene* Scene() { return engine::FindObjectOfType<MainGameScene>(); }
  StageManager* Manager() const {
    MainGameScene* s = Scene();
    return s ? s->stageManager() : nullptr;
  }

  void Queue(int phase, glm::vec2 p) { pending.push_back({phase, p}); }

  // A finger down on the control's centre for a frame, then up.
  bool Tap(const engine::Component* c, const char* what, std::string* error) {
    if (!c) {
      *error = std::string("the ") + what + " is missing";
      return false;
    }
    session.Step();  // the control is laid out in the frame after it came on
    auto* rect = c->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) {
      *error = std::string("the ") + what + " has no rect";
      return false;
    }
    const glm::vec2 p = (rect->screenRect().min + rect->screenRect().max) * 0.5f;
    Queue(0, p);
    session.Step();
    Queue(2, p);
    session.Step();
    return true;
  }

  PinController* PinNamed(const std::string& name) const {
    StageManager* m = Manager();
    if (!m || !m->stageController()) return nullptr;
    for (PinController* p : m->stageController()->pinList())
      if (p->gameObject().name() == name) return p;
    return nullptr;
  }

  // Down on the first pin, over to the second, up there; then the release and the cool time.
  bool Drag(const CheckRope& rope, std::string* error) {
    PinController* from = PinNamed(rope.first);
    PinController* to = PinNamed(rope.second);
    StageManager* m = Manager();
    if (!from || !to || !m || !m->mainCamera()) {
      *error = "cannot lay " + rope.first + "-" + rope.second + ": no such pin";
      return false;
    }
    const glm::vec2 a(m->mainCamera()->WorldToScreenPoint(from->transform().position()));
    const glm::vec2 b(m->mainCamera()->WorldToScreenPoint(to->transform().position()));
    Queue(0, a);
    session.Step();
    for (int i = 1; i <= kDragMoves; ++i) {
      Queue(1, a + (b - a) * (static_cast<float>(i) / static_cast<float>(kDragMoves)));
      session.Step();
    }
    Queue(2, b);
    session.Step(2);
    return true;
  }
};

MainGameStageRun::MainGameStageRun(CheckSession& session) : impl_(std::make_unique<Impl>(session)) {
  Impl* impl = impl_.get();
  impl_->touchHook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [impl] {
        auto touches = std::move(impl->pending);
        impl->pending.clear();
        for (const Impl::Touch& t : touches) {
          if (t.phase == 0)
            engine::Input::FingerDown(0, t.p);
          else if (t.phase == 1)
            engine::Input::FingerMove(0, t.p);
          else
            engine::Input::FingerUp(0, t.p);
        }
      },
      engine::FramePriority::kScriptedTouches);
}

MainGameStageRun::~MainGameStageRun() {
  engine::FrameHooks::Remove(impl_->touchHook);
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
    std::string why;
    impl_->stageTemplate = engine::Template::Load(source.file, &why);
    if (!impl_->stageTemplate) {
      *error = "the template " + source.file.string() + " cannot be read: " + why;
      return false;
    }
  }
  // The stage manager reads its choice when the scene opens, a few frames after the load: the
  // override goes on as soon as the scene's objects are there.
  Impl* impl = impl_.get();
  impl_->sceneListener = engine::SceneManager::AddSceneLoadedListener([impl](engine::Scene& scene, auto) {
    if (scene.name() != ToString(SceneName::MainGame)) return;
    for (StageManager* m : engine::FindObjectsOfType<StageManager>(true)) {
      if (impl->stageTemplate)
        m->SetStageTemplate(impl->stageTemplate);
      else
        m->SetStageOverride(impl->source.name);
    }
  });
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
  const std::string wanted = impl_->stageTemplate ? impl_->stageTemplate->name() : source.name;
  if (!m || !m->stageController() || m->loadedStageName() != wanted) {
    *error = "the stage could not be placed";
    return false;
  }
  return true;
}

bool MainGameStageRun::EnterInGame(std::string* error) {
  if (impl_->inGame) return true;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  if (!impl_->Tap(ui ? ui->titleUi()->startButton() : nullptr, "title's start button", error)) return false;
  if (!Model().IsInGame()) {
    *error = "the title's start button did not start the stage";
    return false;
  }
  impl_->inGame = true;
  return true;
}

StageRunVerdict MainGameStageRun::Play(const StageRun& run, int maxFrames) {
  StageRunVerdict v;
  v.run = run;
  std::string error;
  auto fail = [&] {
    for (const std::string& e : impl_->session.errorLines()) v.errors.push_back(e);
    if (!error.empty()) v.errors.push_back(error);
    return v;
  };
  if (!EnterInGame(&error)) return fail();
  StageManager* m = impl_->Manager();
  for (const CheckRope& rope : run.ropes) {
    const size_t before = m ? m->tightenedRopeList().size() : 0;
    if (!impl_->Drag(rope, &error)) return fail();
    m = impl_->Manager();
    if (m && m->tightenedRopeList().size() > before) ++v.ropesLaid;
  }
  v.ropeSpent = Model().TightenedRopeLength();
  v.ropeLeft = Model().MaxRopeLength() - v.ropeSpent;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  InGameUi* inGame = ui ? ui->inGameUi() : nullptr;
  if (!impl_->Tap(inGame ? inGame->startButton() : nullptr, "in-game start button", &error)) return fail();
  // The press lands in the frame before the tap's release; count the frames from then.
  const long started = impl_->session.frame() - 1;
  if (!Model().IsPlayerStarted() && Model().IsInGame()) {
    error = "the in-game start button did not start the run";
    return fail();
  }
  impl_->session.StepUntil([] { return !Model().IsInGame(); }, maxFrames);
  if (Model().IsSuccess() || Model().IsFailure()) {
    v.decided = true;
    v.won = Model().IsSuccess();
    v.frame = impl_->session.frame() - started;
  }
  return fail();
}

}  // namespace Vorn
