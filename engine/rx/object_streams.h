// Frame streams and value watches of one scene object or component, ending with it.
#pragma once

#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/value_watch.h"

namespace engine::rx {

/// Emits Unit in every Update phase in which the component is active and enabled; completes when
/// the component (or its object) is destroyed. Main thread only.
Observable<Unit> UpdateAsObservable(Component& component);
/// As UpdateAsObservable, in the LateUpdate phase.
Observable<Unit> LateUpdateAsObservable(Component& component);
/// As UpdateAsObservable, once per fixed step.
Observable<Unit> FixedUpdateAsObservable(Component& component);
/// Emits Unit in every Update phase in which the object is active in the hierarchy; completes
/// when the object is destroyed.
Observable<Unit> UpdateAsObservable(GameObject& object);
Observable<Unit> LateUpdateAsObservable(GameObject& object);
Observable<Unit> FixedUpdateAsObservable(GameObject& object);

/// Emits Unit once and completes when the component or its object is destroyed.
Observable<Unit> OnDestroyAsObservable(const Component& component);
/// Emits Unit once and completes when the object is destroyed.
Observable<Unit> OnDestroyAsObservable(const GameObject& object);

/// EveryValueChanged bound to the component's life (watched whether or not it is enabled).
template <class F>
auto EveryValueChanged(const Component& component, F getter) {
  return EveryValueChanged(component.GetLifetime(), std::move(getter));
}
/// EveryValueChanged bound to the object's life.
template <class F>
auto EveryValueChanged(const GameObject& object, F getter) {
  return EveryValueChanged(object.GetLifetime(), std::move(getter));
}

}  // namespace engine::rx
