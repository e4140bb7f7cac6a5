// Internal: the shared outcome of a task and the continuations waiting for it.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace engine::task {

/// Where a task stands.
enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  /// Writes a failure that nobody looked at to the engine log.
  virtual ~TaskStateBase();

  TaskStatus Status() const { return status_; }
  bool IsDone() const { return status_ != TaskStatus::Pending; }

  /// Runs fn once the outcome is published (at once if it is). fn must not throw.
  void AddContinuation(std::function<void()> fn);
  /// True while continuations wait for the outcome.
  bool HasContinuations() const { return !continuations_.empty(); }

  /// Stages a failure (OperationCanceled stages a cancellation) without publishing it.
  void StageException(std::exception_ptr e);
  /// Publishes what was staged; wakes the continuations.
  void Publish();

  bool TrySetException(std::exception_ptr e);
  bool TrySetCanceled();

  /// The failure (null when succeeded or pending); reading it counts as observing it.
  std::exception_ptr TakeError() {
    observed_ = true;
    return error_;
  }
  /// Rethrows the failure, if any, and marks it observed.
  void ThrowIfFailed();
  void MarkObserved() { observed_ = true; }
  /// Failures from now on are logged at once unless already observed.
  void Forget();

 protected:
  bool staged_ = false;

 private:
  void LogIfUnobserved();

  TaskStatus status_ = TaskStatus::Pending;
  std::exception_ptr error_;
  bool canceled_ = false;
  bool observed_ = false;
  bool forgotten_ = false;
  std::vector<std::function<void()>> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  template <class U>
  void StageValue(U&& v) {
    value_.emplace(std::forward<U>(v));
    staged_ = true;
  }
  template <class U>
  bool TrySetResult(U&& v) {
    if (IsDone() || staged_) return false;
    StageValue(std::forward<U>(v));
    Publish();
    return true;
  }
  /// The value, or the failure thrown. Copies when it can (several awaiters may read it).
  T TakeResult() {
    ThrowIfFailed();
    if constexpr (std::is_copy_constructible_v<T>)
      return *value_;
    else
      return std::move(*value_);
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  void StageValue() { staged_ = true; }
  bool TrySetResult() {
    if (IsDone() || staged_) return false;
    StageValue();
    Publish();
    return true;
  }
  void TakeResult() { ThrowIfFailed(); }
};

}  // namespace detail
}  // namespace engine::task
