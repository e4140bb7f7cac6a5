// The one place resources are made: from functions, from a value, with an added action, shared.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "framework/resources/anonymous_disposable_resource.h"
#include "framework/resources/anonymous_disposable_resource_from_value.h"
#include "framework/resources/disposable_resource_plus_action.h"
#include "framework/resources/i_disposable_resource.h"
#include "framework/resources/ref_count_disposable_resource.h"

namespace KQ::AssetBundle {

/// Static factory. Main thread only.
class DisposableResource {
 public:
  DisposableResource() = delete;

  template <class T>
  static ResourcePtr<T> Create(std::function<void()> disposeAction, std::function<ResourceValue<T>()> getter) {
    return std::make_shared<AnonymousDisposableResource<T>>(std::move(disposeAction), std::move(getter));
  }
  template <class T>
  static ResourcePtr<T> Create(engine::rx::Disposable dispose, ResourceValue<T> value) {
    return std::make_shared<AnonymousDisposableResourceFromValue<T>>(std::move(dispose), std::move(value));
  }
  /// src, plus act once src is disposed.
  template <class T>
  static ResourcePtr<T> DoOnDispose(ResourcePtr<T> src, std::function<void()> act) {
    return std::make_shared<DisposableResourcePlusAction<T>>(std::move(src), std::move(act));
  }
  template <class T>
  static std::shared_ptr<RefCountDisposableResource<T>> RefCount(ResourcePtr<T> src) {
    return std::make_shared<RefCountDisposableResource<T>>(std::move(src));
  }
  /// For a scene object or component: null when it is null or destroyed; otherwise a resource
  /// whose disposal destroys it (at the end of the frame) if it still exists.
  template <class T>
  requires std::derived_from<T, engine::Component> || std::same_as<T, engine::GameObject>
  static ResourcePtr<T> CreateDestructionUponDisposal(engine::Ref<T> resource) {
    if (!resource) return nullptr;
    return Create<T>(engine::rx::Disposable::Create([resource] {
                       if (T* alive = resource.Get()) engine::Destroy(alive);
                     }),
                     resource);
  }
};

}  // namespace KQ::AssetBundle
