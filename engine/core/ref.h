// Weak handles to scene objects and components: they read as null once the target is destroyed.
#pragma once

#include <memory>

#include "engine/core/lifetime.h"

namespace engine {

/// A non-owning reference to an object or component owned by a scene. Get() is null once the
/// target was destroyed (at the end of the frame it was destroyed in), even while some task still
/// holds its memory. Main thread only.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Makes a handle from an owning pointer's control block, the (possibly derived) target and
  /// the target's lifetime.
  Ref(const std::weak_ptr<void>& owner, T* target, Lifetime lifetime)
      : owner_(owner), target_(target), lifetime_(std::move(lifetime)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : owner_(other.owner_), target_(other.target_), lifetime_(other.lifetime_) {}

  T* Get() const { return owner_.expired() || lifetime_.IsEnded() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  template <class U>
  friend class Ref;
  std::weak_ptr<void> owner_;
  T* target_ = nullptr;
  Lifetime lifetime_;
};

}  // namespace engine
