// A resource of a fixed value whose disposal disposes one disposable.
#pragma once

#include <utility>

#include "engine/rx/disposable.h"
#include "framework/resources/i_disposable_resource.h"
#include "framework/save/base_disposable.h"

namespace KQ::AssetBundle {

/// Value() is the value given at construction, also after disposal (an engine handle in it reads
/// null once its object is gone). Dropping it undisposed disposes nothing. Main thread only.
template <class T>
class AnonymousDisposableResourceFromValue final : public BaseDisposable, public IDisposableResource<T> {
 public:
  using ValueType = ResourceValue<T>;
  AnonymousDisposableResourceFromValue(engine::rx::Disposable dispose, ValueType value)
      : dispose_(std::move(dispose)), value_(std::move(value)) {}

  void Dispose() override { BaseDisposable::Dispose(); }
  ValueType Value() const override { return value_; }

 protected:
  void DisposeManaged() override { dispose_.Dispose(); }

 private:
  engine::rx::Disposable dispose_;
  ValueType value_;
};

}  // namespace KQ::AssetBundle
