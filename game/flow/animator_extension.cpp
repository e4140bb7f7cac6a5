// AnimatorExtension: the per-frame state-end check.
#include "game/flow/animator_extension.h"

#include <memory>

#include "engine/core/errors.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"

namespace Vorn {

using engine::AnimatorStateInfo;
namespace rx = engine::rx;

rx::Observable<AnimatorStateInfo> AnimatorExtension::EndAsObservable(engine::Animator& animator,
                                                                     const std::string& stateName, int layer) {
  engine::Ref<engine::Animator> target = animator.GetRef<engine::Animator>();
  return rx::Create<AnimatorStateInfo>([target, stateName, layer](rx::ObserverPtr<AnimatorStateInfo> out) {
    engine::Animator* a = target.Get();
    if (!a) {
      out->OnCompleted();
      return rx::Disposable();
    }
    // The frame subscription ends itself once the wait is over: the persistent fade overlay
    // would otherwise collect one dead per-frame check per fade.
    rx::SerialDisposable frames;
    auto seenState = std::make_shared<bool>(stateName.empty());
    auto finish = [out, frames](const AnimatorStateInfo* info) {
      if (info) out->OnNext(*info);
      out->OnCompleted();
      frames.Dispose();
    };
    // Not gated on activity: an animator that goes inactive must end the wait, not pause it.
    frames.Set(rx::FrameStreamOf(engine::FramePhase::Update, a->GetLifetime())
                   .Subscribe(
                       [target, stateName, layer, seenState, finish] {
                         engine::Animator* a = target.Get();
                         if (!a) return finish(nullptr);
                         if (!a->IsInitialized()) return;
                         if (!*seenState) {
                           if (!a->GetCurrentAnimatorStateInfo(layer).IsName(stateName)) return;
                           *seenState = true;
                         }
                         if (!a->IsActiveAndEnabled()) return finish(nullptr);
                         const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(layer);
                         const bool over = stateName.empty() ? info.normalizedTime >= 1
                                                             : (!info.IsName(stateName) || info.normalizedTime >= 1);
                         if (over) finish(&info);
                       },
                       [finish] { finish(nullptr); }));
    return rx::Disposable(frames);
  });
}

rx::Observable<AnimatorStateInfo> AnimatorExtension::PlayAsObservable(engine::Animator& animator,
                                                                      const std::string& stateName, int layer) {
  if (!animator.HasState(layer, stateName)) {
    return rx::Throw<AnimatorStateInfo>(std::make_exception_ptr(
        engine::InvalidOperationError("The animator on '" + animator.GetGameObject().Name() + "' has no state '" +
                                      stateName + "' on layer " + std::to_string(layer))));
  }
  // Play refuses an animator that is not active and enabled; waiting for its state would hang.
  if (!animator.IsActiveAndEnabled()) return rx::Empty<AnimatorStateInfo>();
  animator.Play(stateName, layer);
  return EndAsObservable(animator, stateName, layer);
}

}  // namespace Vorn
