// A task finished by hand: callback-style work handing its outcome to awaiting code.
#pragma once

#include <memory>
#include <utility>

#include "engine/task/detail/scheduler.h"
#include "engine/task/task.h"

namespace engine::task {

/// Makes one task and lets its owner finish it once. Copies share the task. When the last copy
/// is dropped while the task is still pending, the task is cancelled in the next Tasks phase, so
/// that nothing waits forever on an abandoned source. Main thread only.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : source_(std::make_shared<Source>()) {}

  /// The task this source finishes.
  Task<T> GetTask() const { return Task<T>(source_->state); }

  /// Succeeds the task; false when it had already finished.
  template <class U = T>
  requires(!std::is_void_v<T>) bool TrySetResult(U&& value) const {
    return source_->state->TrySetResult(std::forward<U>(value));
  }
  bool TrySetResult() const requires std::is_void_v<T> { return source_->state->TrySetResult(); }
  /// Fails the task; false when it had already finished.
  bool TrySetException(std::exception_ptr error) const { return source_->state->TrySetException(error); }
  /// Cancels the task (awaiters get OperationCanceled); false when it had already finished.
  bool TrySetCanceled() const { return source_->state->TrySetCanceled(); }

 private:
  struct Source {
    std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
    ~Source() {
      // Nothing to do when done, or when nobody holds the task nor waits for it.
      if (state->IsDone() || (state.use_count() == 1 && !state->HasContinuations())) return;
      // Deferred: this may run inside some other object's teardown.
      detail::Post([s = state] { s->TrySetCanceled(); });
    }
  };
  std::shared_ptr<Source> source_;
};

}  // namespace engine::task
