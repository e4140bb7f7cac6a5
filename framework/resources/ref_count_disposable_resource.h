// One resource shared by counted handles: given back when the last handle is disposed.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/rx/disposable.h"
#include "framework/resources/anonymous_disposable_resource_from_value.h"
#include "framework/resources/i_disposable_resource.h"
#include "framework/save/base_disposable.h"

namespace KQ::AssetBundle {

/// Wraps src in a counter. This object is the primary reference: disposing it (Dispose) and every
/// handle from GetDisposableResource() disposes src, once. Main thread only.
template <class T>
class RefCountDisposableResource final : public BaseDisposable, public IDisposableResource<T> {
 public:
  using ValueType = ResourceValue<T>;
  explicit RefCountDisposableResource(ResourcePtr<T> src)
      : src_(std::move(src)), refCounter_(engine::rx::Disposable::Create([s = src_] {
          if (s) s->Dispose();
        })) {}

  /// A counted resource over a value whose disposal runs dispose.
  static std::shared_ptr<RefCountDisposableResource> Create(std::function<void()> dispose, ValueType val) {
    return std::make_shared<RefCountDisposableResource>(std::make_shared<AnonymousDisposableResourceFromValue<T>>(
        engine::rx::Disposable::Create(std::move(dispose)), std::move(val)));
  }

  ValueType Value() const override { return src_ ? src_->Value() : ValueType{}; }

  /// A new handle of the same value whose disposal gives back one count; a handle that gives
  /// back nothing once src was disposed.
  ResourcePtr<T> GetDisposableResource() const {
    return std::make_shared<AnonymousDisposableResourceFromValue<T>>(refCounter_.GetDisposable(), Value());
  }
  /// GetDisposableResource(), then Dispose(): the caller holds the only reference.
  ResourcePtr<T> DisposeAndGetDisposableResouce() {
    ResourcePtr<T> handle = GetDisposableResource();
    Dispose();
    return handle;
  }
  /// Gives up the primary reference.
  void Dispose() override { BaseDisposable::Dispose(); }
  /// Disposes src now, whatever handles are out; their later disposal does nothing.
  void DisposeForce() { refCounter_.DisposeForce(); }
  /// Whether src has been disposed through the counter (not whether this object was disposed).
  bool IsDisposed() const { return refCounter_.IsDisposed(); }

 protected:
  void DisposeManaged() override { refCounter_.Dispose(); }

 private:
  ResourcePtr<T> src_;
  engine::rx::RefCountDisposable refCounter_;
};

}  // namespace KQ::AssetBundle
