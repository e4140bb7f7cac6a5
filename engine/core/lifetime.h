// A lifetime: something that ends once (an object destroyed, a scope left) and tells who asked.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Shared end-of-life signal. Copies refer to the same lifetime. Main thread only.
/// A default-constructed Lifetime never ends.
class Lifetime {
 public:
  /// Creates a live lifetime that can be ended with End().
  static Lifetime Create();

  Lifetime() = default;

  /// True once End() was called on this lifetime.
  bool IsEnded() const;
  /// True when this is a real lifetime (not the default never-ending one).
  bool IsValid() const { return state_ != nullptr; }

  /// Runs callback when the lifetime ends (at once if it already has). The returned id removes it.
  int OnEnd(std::function<void()> callback) const;
  void RemoveOnEnd(int id) const;

  /// Ends the lifetime and runs its callbacks in registration order. Idempotent.
  void End() const;

  friend bool operator==(const Lifetime& a, const Lifetime& b) { return a.state_ == b.state_; }

 private:
  struct State {
    bool ended = false;
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> callbacks;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
