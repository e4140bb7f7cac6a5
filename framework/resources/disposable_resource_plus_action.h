// A resource that runs one more action after its source is disposed.
#pragma once

#include <functional>
#include <utility>

#include "framework/resources/i_disposable_resource.h"
#include "framework/save/base_disposable.h"

namespace KQ::AssetBundle {

/// Value() is the source's; disposal disposes the source, then runs the action. Main thread only.
template <class T>
class DisposableResourcePlusAction final : public BaseDisposable, public IDisposableResource<T> {
 public:
  using ValueType = ResourceValue<T>;
  DisposableResourcePlusAction(ResourcePtr<T> src, std::function<void()> act)
      : src_(std::move(src)), act_(std::move(act)) {}

  void Dispose() override { BaseDisposable::Dispose(); }
  ValueType Value() const override { return src_ ? src_->Value() : ValueType{}; }

 protected:
  void DisposeManaged() override {
    if (src_) src_->Dispose();
    if (act_) act_();
  }

 private:
  ResourcePtr<T> src_;
  std::function<void()> act_;
};

}  // namespace KQ::AssetBundle
