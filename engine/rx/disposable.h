// Handles that end something once: subscriptions, groups of them, and counted shares of one.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::rx {

class CompositeDisposable;

/// A shared handle to one end action (a subscription, a resource). Copies refer to the same
/// action; the first Dispose() runs it, later calls do nothing. Dropping every handle does NOT
/// dispose. A default-constructed Disposable is empty: it owns nothing. Main thread only.
class Disposable {
 public:
  Disposable() = default;

  /// A disposable that runs action on its first disposal.
  static Disposable Create(std::function<void()> action);
  /// A disposable that does nothing (same as default construction).
  static Disposable Empty() { return {}; }

  /// Runs the end action unless it already ran. Safe to call from within the action.
  void Dispose() const;
  /// True once disposed; an empty disposable reads as disposed.
  bool IsDisposed() const;

  /// Binds this to a lifetime: disposed when the lifetime ends (at once if it has). Disposing
  /// earlier unbinds it. A lifetime dropped without End() keeps bound subscriptions alive.
  const Disposable& AddTo(const Lifetime& lifetime) const;
  /// Adds this to a group; disposed with it.
  const Disposable& AddTo(CompositeDisposable& group) const;
  /// Binds this to a component's life (ends when the component or its object is destroyed).
  const Disposable& AddTo(const Component& component) const;
  /// Binds this to an object's life (ends when the object is destroyed).
  const Disposable& AddTo(const GameObject& object) const;

 protected:
  struct State {
    bool disposed = false;
    std::function<void()> action;
    std::vector<std::pair<Lifetime, int>> bindings;  // lifetimes to unbind from on disposal
  };
  explicit Disposable(std::shared_ptr<State> state) : state_(std::move(state)) {}
  static void DisposeState(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

/// A group of disposables disposed together. Adding to a disposed group disposes the newcomer at
/// once. A group is itself a Disposable (copies share the group). Main thread only.
class CompositeDisposable : public Disposable {
 public:
  CompositeDisposable();

  /// Adds d; disposes it at once when this group is already disposed.
  void Add(const Disposable& d);
  /// Disposes every member now and forgets them; the group stays usable.
  void Clear();
  /// Number of members held (disposed members stay counted until Clear or Dispose).
  size_t Count() const;

 private:
  struct Items {
    std::vector<Disposable> items;
  };
  std::shared_ptr<Items> items_;
};

/// Holds one replaceable disposable: setting a new one disposes the old. Once this is disposed,
/// whatever is set is disposed at once. A Disposable itself (copies share it). Main thread only.
class SerialDisposable : public Disposable {
 public:
  SerialDisposable();

  /// Replaces the held disposable and disposes the previous one.
  void Set(const Disposable& d);
  /// The disposable held now (empty after disposal).
  Disposable Get() const;

 private:
  struct Slot {
    Disposable current;
  };
  std::shared_ptr<Slot> slot_;
};

/// Shares one disposable among counted handles. The wrapped disposable is disposed, at most once,
/// when the primary reference (Dispose) has been given up and no handle is left. Main thread only.
class RefCountDisposable {
 public:
  explicit RefCountDisposable(Disposable wrapped);

  /// A new handle that gives back one count on its first disposal; an inert handle once the
  /// wrapped disposable is gone.
  Disposable GetDisposable() const;
  /// Gives up the primary reference.
  void Dispose() const;
  /// True once the wrapped disposable has been disposed.
  bool IsDisposed() const;
  /// Disposes the wrapped disposable now, whatever handles are out.
  void DisposeForce() const;

 private:
  struct Counter {
    Disposable wrapped;
    int count = 0;
    bool primaryDisposed = false;
    bool wrappedDisposed = false;
  };
  static void Release(const std::shared_ptr<Counter>& c);
  std::shared_ptr<Counter> counter_;
};

}  // namespace engine::rx
