// Asynchronous steps as C++20 coroutines that resume on the main thread.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/errors.h"
#include "engine/task/cancellation.h"
#include "engine/task/detail/task_state.h"

namespace engine::task {

template <class T = void>
class Task;

namespace detail {

// Destroys the finished frame first, then publishes: whoever resumes never sees a half-dead frame.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const noexcept {
    auto state = std::move(h.promise().state);
    h.destroy();
    state->Publish();
  }
  void await_resume() const noexcept {}
};

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { state->StageException(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
  Task<T> get_return_object();
  template <class U = T>
  void return_value(U&& v) {
    this->state->StageValue(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Task<void> get_return_object();
  void return_void() { state->StageValue(); }
};

template <class T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;
  bool await_ready() const noexcept { return state->IsDone(); }
  void await_suspend(std::coroutine_handle<> h) const {
    state->AddContinuation([h] { h.resume(); });
  }
  T await_resume() const { return state->TakeResult(); }
};

}  // namespace detail

/// The outcome of an asynchronous step: a value of T (or nothing), a failure, or a cancellation.
/// Coroutines returning Task start at once (eager) and run until their first suspension;
/// `co_await task` resumes on the main thread when the task finishes, with its value or by
/// throwing its failure (OperationCanceled when cancelled). Copies share one outcome and it may
/// be awaited any number of times. A coroutine's frame is freed as soon as it finishes.
/// A failure nobody awaits or reads is written to the engine log (Log::Exception) when the last
/// copy is dropped, or at once after Forget(). Cancellations are never logged. Main thread only.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using ValueType = T;

  /// An empty task (IsValid() false); awaiting it fails with InvalidOperationError.
  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  /// A task that has succeeded with value.
  template <class U = T>
  requires(!std::is_void_v<T>) static Task FromResult(U&& value) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetResult(std::forward<U>(value));
    return Task(s);
  }
  /// A task that has succeeded (Task<void>).
  static Task Completed() requires std::is_void_v<T> {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetResult();
    return Task(s);
  }
  static Task FromException(std::exception_ptr error) {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetException(error);
    return Task(s);
  }
  static Task FromCanceled() {
    auto s = std::make_shared<detail::TaskState<T>>();
    s->TrySetCanceled();
    return Task(s);
  }

  bool IsValid() const { return state_ != nullptr; }
  TaskStatus Status() const { return state_ ? state_->Status() : TaskStatus::Pending; }
  bool IsCompleted() const { return state_ && state_->IsDone(); }
  bool IsSucceeded() const { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  /// The value of a finished task; throws its failure, or InvalidOperationError while pending.
  T GetResult() const {
    if (!IsCompleted()) throw InvalidOperationError("The task has not finished.");
    return state_->TakeResult();
  }
  /// The failure of a finished task (null otherwise); reading it counts as handling it.
  std::exception_ptr Exception() const { return state_ && state_->IsDone() ? state_->TakeError() : nullptr; }

  /// Fire and forget: nobody will await this; a failure is logged as soon as it happens.
  void Forget() const {
    if (state_) state_->Forget();
  }
  /// Calls fn once the task has finished (at once if it has). fn must not throw; it reads the
  /// outcome through this task.
  void OnCompleted(std::function<void()> fn) const {
    if (state_) state_->AddContinuation(std::move(fn));
  }

  detail::TaskAwaiter<T> operator co_await() const {
    if (!state_)
      return {Task::FromException(std::make_exception_ptr(InvalidOperationError("Empty task awaited."))).state_};
    return {state_};
  }

  /// The shared outcome (for the library's combinators).
  const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() { return Task<void>(this->state); }
}  // namespace detail

}  // namespace engine::task
