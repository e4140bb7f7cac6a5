// A loaded thing as a disposable handle: the value, and the one disposal that gives it back.
#pragma once

#include <concepts>
#include <memory>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace KQ::AssetBundle {

/// How a resource of T hands out its value. Scene objects and components are weak engine handles
/// (they read null once the object is destroyed), open bundles are bundle handles (null once
/// unloaded), and every other asset is a shared pointer. Never a raw pointer.
template <class T>
struct ResourceValueOf {
  using Type = std::shared_ptr<T>;
};
template <class T>
requires std::derived_from<T, engine::Component> || std::same_as<T, engine::GameObject>
struct ResourceValueOf<T> {
  using Type = engine::Ref<T>;
};
template <>
struct ResourceValueOf<engine::AssetBundle> {
  using Type = engine::AssetBundleHandle;
};
template <class T>
using ResourceValue = typename ResourceValueOf<T>::Type;

/// A loaded T owned by whoever holds this: Value() reads it, Dispose() gives it back (the first
/// call works, later calls do nothing). Main thread only.
template <class T>
class IDisposableResource {
 public:
  using ValueType = ResourceValue<T>;
  virtual ~IDisposableResource() = default;
  virtual void Dispose() = 0;
  virtual ValueType Value() const = 0;
};

/// Resources travel as shared pointers; null is "no resource".
template <class T>
using ResourcePtr = std::shared_ptr<IDisposableResource<T>>;

}  // namespace KQ::AssetBundle
