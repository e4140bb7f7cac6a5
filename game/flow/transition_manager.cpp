// TransitionManager: making the overlay from its template and the two fades.
#include "game/flow/transition_manager.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/template_singleton.h"
#include "engine/core/engine_reset.h"
#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/task/task_completion_source.h"
#include "engine/ui/screen_overlay.h"
#include "game/flow/animator_extension.h"
#include "game/flow/detail/load_scene_task.h"

namespace Vorn {
namespace {

using engine::task::Task;
using engine::task::TaskCompletionSource;

Task<> NoOverlay() {
  return Task<>::FromException(std::make_exception_ptr(engine::InvalidOperationError(
      "No fade overlay: the template 'TransitionManager' is missing or has no animator")));
}

// Waits for the current state to play through; `ended` runs once either way. The state-end wait
// completes without a value only when the animator stopped being active and enabled, or went.
void WaitForState(engine::Animator& animator, const char* fade, TaskCompletionSource<> done,
                  std::function<void()> ended) {
  auto reached = std::make_shared<bool>(false);
  engine::Ref<engine::Animator> watched = animator.GetRef<engine::Animator>();
  AnimatorExtension::EndAsObservable(animator, {}, 0)
      .Subscribe([reached] { *reached = true; },
                 [done, ended, fade, reached, watched] {
                   // An overlay being destroyed (the run ending) is no fault worth a line.
                   engine::Animator* a = watched.Get();
                   if (!*reached && a && !a->IsDestroying())
                     engine::Log::Warning(std::string("The fade overlay's animator stopped before ") + fade +
                                          " ended; the fade ends here");
                   ended();
                   done.TrySetResult();
                 });
}

}  // namespace

void TransitionManager::ReadFields(engine::FieldReader& reader) {
  if (auto* a = reader.Ref<engine::Animator>("animator")) animator_ = a->GetRef<engine::Animator>();
}

TransitionManager* TransitionManager::Instance() {
  // On the engine's topmost overlay (kept across loads): while the fade shows, it blocks touches,
  // so no button can be pressed during a scene change.
  return engine::TemplateSingleton(
      instance_, std::string(TemplateName), "Vorn.TransitionManager",
      [](engine::GameObject& object) { object.GetTransform().SetParent(&engine::ScreenOverlay::Root(), false); });
}

Task<> TransitionManager::FadeOut() {
  TransitionManager* manager = Instance();
  engine::Animator* animator = manager ? manager->animator() : nullptr;
  if (!animator) return NoOverlay();
  TaskCompletionSource<> done;
  manager->GetGameObject().SetActive(true);
  if (!animator->IsActiveAndEnabled()) {
    // A disabled animator never plays, so its state could never end.
    engine::Log::Warning("The fade overlay's animator is disabled; FadeOut ends at once");
    done.TrySetResult();
    return done.GetTask();
  }
  animator->Play("FadeOut", 0);
  WaitForState(*animator, "FadeOut", done, [] {});
  return done.GetTask();
}

Task<> TransitionManager::FadeIn() {
  TransitionManager* manager = Instance();
  engine::Animator* animator = manager ? manager->animator() : nullptr;
  if (!animator) return NoOverlay();
  TaskCompletionSource<> done;
  if (!animator->IsActiveAndEnabled()) {
    manager->GetGameObject().SetActive(false);
    done.TrySetResult();
    return done.GetTask();
  }
  animator->Play("FadeIn", 0);
  engine::Ref<engine::GameObject> overlay = manager->GetGameObject().GetRef();
  WaitForState(*animator, "FadeIn", done, [overlay] {
    if (engine::GameObject* go = overlay.Get()) go->SetActive(false);
  });
  return done.GetTask();
}

Task<> TransitionManager::FadeOut(SceneName sceneName) {
  co_await FadeOut();
  co_await detail::LoadSceneSingle(std::string(ToString(sceneName)));
}

}  // namespace Vorn
