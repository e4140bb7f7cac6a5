// Per-object frame streams: the generic frame stream gated by the object's active state.
#include "engine/rx/object_streams.h"

namespace engine::rx {
namespace {

Observable<Unit> ComponentStream(FramePhase phase, Component& c) {
  // A weak handle: the gate must never reach a component that is gone.
  return FrameStreamOf(phase, c.GetLifetime(), [r = c.GetRef()] {
    Component* p = r.Get();
    return p && p->IsActiveAndEnabled();
  });
}

Observable<Unit> ObjectStream(FramePhase phase, GameObject& o) {
  return FrameStreamOf(phase, o.GetLifetime(), [r = o.GetRef()] {
    GameObject* p = r.Get();
    return p && !p->IsDestroying() && p->IsActiveInHierarchy();
  });
}

}  // namespace

Observable<Unit> UpdateAsObservable(Component& c) { return ComponentStream(FramePhase::Update, c); }
Observable<Unit> LateUpdateAsObservable(Component& c) { return ComponentStream(FramePhase::LateUpdate, c); }
Observable<Unit> FixedUpdateAsObservable(Component& c) { return ComponentStream(FramePhase::FixedUpdate, c); }
Observable<Unit> UpdateAsObservable(GameObject& o) { return ObjectStream(FramePhase::Update, o); }
Observable<Unit> LateUpdateAsObservable(GameObject& o) { return ObjectStream(FramePhase::LateUpdate, o); }
Observable<Unit> FixedUpdateAsObservable(GameObject& o) { return ObjectStream(FramePhase::FixedUpdate, o); }

Observable<Unit> OnDestroyAsObservable(const Component& c) { return OnEndAsObservable(c.GetLifetime()); }
Observable<Unit> OnDestroyAsObservable(const GameObject& o) { return OnEndAsObservable(o.GetLifetime()); }

const Disposable& Disposable::AddTo(const Component& component) const { return AddTo(component.GetLifetime()); }
const Disposable& Disposable::AddTo(const GameObject& object) const { return AddTo(object.GetLifetime()); }

}  // namespace engine::rx
