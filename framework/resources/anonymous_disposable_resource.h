// A resource made of two functions: what to do on disposal, and how to read the value.
#pragma once

#include <functional>
#include <utility>

#include "framework/resources/i_disposable_resource.h"
#include "framework/save/base_disposable.h"

namespace KQ::AssetBundle {

/// Value() asks the getter on every read, and reads null once disposed. The dispose action is
/// the unmanaged step, so it also runs when the last pointer to an undisposed resource is dropped
/// (the destructor is the finaliser here; drop resources on the main thread). Main thread only.
template <class T>
class AnonymousDisposableResource final : public BaseDisposable, public IDisposableResource<T> {
 public:
  using ValueType = ResourceValue<T>;
  AnonymousDisposableResource(std::function<void()> disposeAction, std::function<ValueType()> getter)
      : disposeAction_(std::move(disposeAction)), getter_(std::move(getter)) {}
  ~AnonymousDisposableResource() override { Finalize(); }

  void Dispose() override { BaseDisposable::Dispose(); }
  ValueType Value() const override { return getter_ ? getter_() : ValueType{}; }

 protected:
  void DisposeUnmanaged() override {
    // Moved out first: the action may drop the last outside reference to this object's owner.
    auto action = std::move(disposeAction_);
    getter_ = nullptr;
    if (action) action();
  }

 private:
  std::function<void()> disposeAction_;
  std::function<ValueType()> getter_;
};

}  // namespace KQ::AssetBundle
