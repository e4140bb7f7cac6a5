// StageTouchDriver: a queue of finger events fed one frame at a time, and the plays built on it.
#include "game/autoplay/stage_touch_driver.h"

#include <functional>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/rx/disposable.h"
#include "engine/rx/message_broker.h"
#include "engine/task/frame_awaiters.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ad_network_manager.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/stage/pin_controller.h"
#include "game/stage/result_message_broker_data.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_solution.h"
#include "game/ui/in_game_ui.h"
#include "platform/ads/desktop_ad_network.h"

namespace Vorn {

namespace task = engine::task;

struct StageTouchDriver::State {
  enum class Kind { Down, Move, Up, Cancel };
  struct Event {
    Kind kind;
    glm::vec2 position;
  };
  std::vector<Event> pending;
  int hook = 0;
  task::CancellationToken token;
  bool fingerDown = false;
  int64_t startFrame = 0;
  RunResult result;
  bool armed = false;
  engine::rx::Disposable subscription;

  // One event this frame: it is fed in the next Input phase, and the wait ends in that frame's
  // Tasks phase, after the updates have seen it. The caller keeps the state alive.
  task::Task<> Send(Kind kind, glm::vec2 p) {
    pending.push_back({kind, p});
    co_await task::NextFrame(token);
  }

  void Feed() {
    for (const Event& e : pending) {
      switch (e.kind) {
        case Kind::Down:
          engine::Input::FingerDown(kFingerId, e.position);
          fingerDown = true;
          break;
        case Kind::Move:
          engine::Input::FingerMove(kFingerId, e.position);
          break;
        case Kind::Up:
          engine::Input::FingerUp(kFingerId, e.position);
          fingerDown = false;
          break;
        case Kind::Cancel:
          engine::Input::FingerCancel(kFingerId);
          fingerDown = false;
          break;
      }
    }
    pending.clear();
  }

  // A finger still down from a task that was stopped mid-press goes off first, in its own frame.
  task::Task<> LiftLeftFinger() {
    if (!fingerDown) co_return;
    pending.push_back({Kind::Cancel, {}});
    co_await task::NextFrame(token);
  }
};

namespace {

using Ropes = std::vector<std::pair<std::string, std::string>>;

// Disposes a subscription when the coroutine leaves, cancelled or not.
struct ScopedSubscription {
  engine::rx::Disposable d;
  ~ScopedSubscription() { d.Dispose(); }
};

glm::vec2 ToScreen(const engine::Camera& camera, glm::vec3 world) {
  return glm::vec2(camera.WorldToScreenPoint(world));
}

bool IsPressable(const engine::Button& b) { return b.GetGameObject().IsActiveInHierarchy() && b.IsInteractable(); }

PinController* PinNamed(const StageManager& stage, const std::string& name) {
  StageController* controller = stage.stageController();
  if (!controller) return nullptr;
  for (PinController* p : controller->pinList())
    if (p && p->GetGameObject().Name() == name) return p;
  return nullptr;
}

}  // namespace

StageTouchDriver::StageTouchDriver(task::CancellationToken token) : state_(std::make_shared<State>()) {
  state_->token = std::move(token);
  std::weak_ptr<State> weak = state_;
  state_->hook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [weak] {
        if (auto s = weak.lock()) s->Feed();
      },
      engine::FramePriority::kDrivenTouches);
}

StageTouchDriver::~StageTouchDriver() {
  engine::FrameHooks::Remove(state_->hook);
  state_->pending.clear();
  state_->subscription.Dispose();
  // A finger left down would hold the UI's press (and the rope drag) for good.
  if (state_->fingerDown) engine::Input::FingerCancel(kFingerId);
  state_->fingerDown = false;
}

task::Task<> StageTouchDriver::Tap(glm::vec2 screen) {
  std::shared_ptr<State> s = state_;
  co_await s->LiftLeftFinger();
  co_await s->Send(State::Kind::Down, screen);
  co_await s->Send(State::Kind::Up, screen);
}

task::Task<bool> StageTouchDriver::PressButton(engine::Ref<engine::Button> button, int maxFrames) {
  std::shared_ptr<State> s = state_;
  const int64_t deadline = engine::Time::FrameCount() + maxFrames;
  while (engine::Time::FrameCount() < deadline) {
    if (!button) co_return false;
    if (!IsPressable(*button)) {
      co_await task::NextFrame(s->token);
      continue;
    }
    // What just came on is laid out in the next frame.
    co_await task::NextFrame(s->token);
    if (!button) co_return false;
    if (!IsPressable(*button)) continue;
    auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) co_return false;
    auto clicked = std::make_shared<bool>(false);
    ScopedSubscription watch{
        button->OnClickedAsObservable().Subscribe([clicked](engine::rx::Unit) { *clicked = true; })};
    co_await Tap(rect->ScreenRect().Center());
    if (*clicked) co_return true;
  }
  co_return false;
}

task::Task<bool> StageTouchDriver::DragWorld(engine::Ref<engine::Camera> camera, glm::vec3 from, glm::vec3 to,
                                             int moves) {
  std::shared_ptr<State> s = state_;
  co_await s->LiftLeftFinger();
  if (!camera) co_return false;
  co_await s->Send(State::Kind::Down, ToScreen(*camera, from));
  if (moves < 1) moves = 1;
  for (int i = 1; i <= moves; ++i) {
    if (!camera) {
      // Nothing to aim at any more: take the finger off where it is.
      co_await s->LiftLeftFinger();
      co_return false;
    }
    const float t = static_cast<float>(i) / static_cast<float>(moves);
    const glm::vec2 a = ToScreen(*camera, from), b = ToScreen(*camera, to);
    co_await s->Send(State::Kind::Move, a + (b - a) * t);
  }
  if (!camera) co_return false;
  co_await s->Send(State::Kind::Up, ToScreen(*camera, to));
  // The stage takes the next touch only after its one-frame cool time.
  co_await task::NextFrame(s->token);
  co_return true;
}

task::Task<bool> StageTouchDriver::DragPins(engine::Ref<StageManager> stage, std::string from, std::string to,
                                            int moves) {
  if (!stage) co_return false;
  PinController* a = PinNamed(*stage, from);
  PinController* b = PinNamed(*stage, to);
  engine::Camera* camera = stage->mainCamera();
  if (!a || !b || !camera) co_return false;
  const glm::vec3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
  engine::Ref<engine::Camera> cameraRef = camera->GetRef<engine::Camera>();
  task::Task<bool> drag = DragWorld(cameraRef, pa, pb, moves);
  co_return co_await drag;
}

task::Task<int> StageTouchDriver::LaySolution(engine::Ref<StageManager> stage, Ropes ropes, int moves) {
  if (!stage) co_return 0;
  const size_t before = stage->tightenedRopeList().size();
  for (const auto& [from, to] : ropes) {
    task::Task<bool> drag = DragPins(stage, from, to, moves);
    if (!co_await drag) break;
  }
  if (!stage) co_return 0;
  co_return static_cast<int>(stage->tightenedRopeList().size() - before);
}

Ropes StageTouchDriver::RecordedSolution(const StageManager& stage) {
  StageController* controller = stage.stageController();
  if (!controller) return {};
  const auto* solution = controller->GetGameObject().GetComponent<StageSolution>();
  return solution ? solution->Ropes() : Ropes{};
}

bool StageTouchDriver::HasRecordedSolution(const StageManager& stage) {
  StageController* controller = stage.stageController();
  return controller && controller->GetGameObject().GetComponent<StageSolution>() != nullptr &&
         !controller->GetGameObject().GetComponent<StageSolution>()->Ropes().empty();
}

task::Task<bool> StageTouchDriver::CloseFullScreenAd(int maxFrames) {
  std::shared_ptr<State> s = state_;
  const int64_t deadline = engine::Time::FrameCount() + maxFrames;
  while (AdNetworkManager::Instance().IsFullScreenAdShowing()) {
    if (engine::Time::FrameCount() >= deadline) co_return false;
    // Only the desktop test network draws a close button; a phone SDK's views are not ours to press.
    auto* desktop = dynamic_cast<platform::DesktopAdNetwork*>(AdNetworkManager::Instance().Network());
    if (desktop) {
      const platform::TestAdView view = desktop->View();
      if (view.cover != platform::TestAdCover::None && view.closeButtonVisible) {
        const platform::AdRect& r = view.closeButton;
        co_await Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        continue;
      }
    }
    co_await task::NextFrame(s->token);
  }
  co_return true;
}

task::Task<bool> StageTouchDriver::PressStart(int maxFrames) {
  std::shared_ptr<State> s = state_;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  InGameUi* inGame = ui ? ui->inGameUi() : nullptr;
  engine::Button* start = inGame ? inGame->startButton() : nullptr;
  if (!start) co_return false;
  // Armed before the press: a stage without a start point is lost inside the click.
  ArmResult();
  engine::Ref<engine::Button> startRef = start->GetRef<engine::Button>();
  task::Task<bool> press = PressButton(startRef, maxFrames);
  const bool pressed = co_await press;
  // The click happened in this frame's updates.
  s->startFrame = engine::Time::FrameCount();
  co_return pressed;
}

void StageTouchDriver::ArmResult() {
  std::shared_ptr<State> s = state_;
  s->subscription.Dispose();
  s->result = {};
  s->armed = true;
  s->startFrame = engine::Time::FrameCount();
  std::weak_ptr<State> weak = s;
  s->subscription = engine::rx::MessageBroker::Default().Receive<ResultMessageBrokerData>().Subscribe(
      [weak](const ResultMessageBrokerData& message) {
        auto st = weak.lock();
        if (!st || st->result.decided) return;
        st->result.decided = true;
        st->result.won = message.IsSuccess;
        st->result.frame = engine::Time::FrameCount();
      });
}

task::Task<StageTouchDriver::RunResult> StageTouchDriver::WaitForResult(int maxFrames) {
  std::shared_ptr<State> s = state_;
  if (!s->armed) ArmResult();
  const int64_t deadline = engine::Time::FrameCount() + maxFrames;
  // Built outside the co_await: this compiler may destroy a temporary of an awaited expression
  // twice, and the predicate holds a shared state.
  std::function<bool()> ready = [s, deadline] { return s->result.decided || engine::Time::FrameCount() >= deadline; };
  task::Task<> wait = task::WaitUntil(std::move(ready), s->token);
  co_await wait;
  co_return result();
}

StageTouchDriver::RunResult StageTouchDriver::result() const {
  RunResult r = state_->result;
  if (r.decided) r.frames = r.frame - state_->startFrame;
  return r;
}

}  // namespace Vorn
