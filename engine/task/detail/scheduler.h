// Internal: the Tasks-phase queue that resumes waiting tasks and runs deferred work.
#pragma once

#include <functional>
#include <memory>

namespace engine::task::detail {

/// Something polled once per Tasks phase until it reports that it is done.
class Waiter {
 public:
  virtual ~Waiter() = default;
  /// Returns true when finished (the waiter is then dropped).
  virtual bool Poll() = 0;
  /// Ends the wait as cancelled (the engine reset); the waiter is dropped afterwards.
  virtual void Cancel() = 0;
};

/// Adds a waiter; it is first polled in the next Tasks pass that starts after this call.
void AddWaiter(std::shared_ptr<Waiter> waiter);
/// Runs fn once at the start of the next Tasks pass.
void Post(std::function<void()> fn);
/// Number of waiters and posted jobs outstanding (for tests and diagnostics).
size_t PendingCount();

}  // namespace engine::task::detail
