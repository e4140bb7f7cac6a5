// SceneBase: the opening and closing steps, each waiting on the step before.
#include "game/flow/scene_base.h"

#include <memory>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/task/task_completion_source.h"
#include "game/flow/animator_extension.h"

namespace Vorn {
namespace {

// The end of an animation wait: the stream's completion, with or without a value (an animator
// that stops being active ends its wait without one, and then there is nothing left to wait for).
engine::task::Task<> WaitForEnd(const engine::rx::Observable<engine::AnimatorStateInfo>& wait) {
  engine::task::TaskCompletionSource<> done;
  wait.Subscribe([] {}, [done](std::exception_ptr e) { done.TrySetException(e); }, [done] { done.TrySetResult(); });
  return done.GetTask();
}

}  // namespace

void SceneBase::ReadFields(engine::FieldReader& reader) {
  if (auto* a = reader.Ref<engine::Animator>("animator")) animator_ = a->GetRef<engine::Animator>();
}

void SceneBase::SetAnimator(engine::Animator* animator) {
  animator_ = animator ? animator->GetRef<engine::Animator>() : engine::Ref<engine::Animator>();
}

void SceneBase::ThrowIfDestroyed(const char* step) const {
  // The object behind GetGameObject() is gone once the lifetime has ended; going on would reach it.
  if (GetLifetime().IsEnded())
    throw engine::InvalidOperationError(std::string("The scene component was destroyed during ") + step);
}

engine::task::Task<> SceneBase::Initialize() {
  // Keeps this object's memory while the steps run; ThrowIfDestroyed guards its scene object.
  auto keep = shared_from_this();
  OnInitialized();
  co_await LoadResources();
  ThrowIfDestroyed("LoadResources");
  if (engine::Animator* a = animator_.Get()) {
    co_await WaitForEnd(AnimatorExtension::PlayAsObservable(*a, "Show", 0));
    ThrowIfDestroyed("the Show animation");
  }
  OnShowAnimationCompleted();
}

engine::task::Task<> SceneBase::Finalize() {
  auto keep = shared_from_this();
  if (engine::Animator* a = animator_.Get()) {
    co_await WaitForEnd(AnimatorExtension::PlayAsObservable(*a, "Hide", 0));
    ThrowIfDestroyed("the Hide animation");
  }
  co_await ReleaseResources();
}

}  // namespace Vorn
