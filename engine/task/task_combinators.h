// Tasks made of tasks: waiting for all of them, or for one unless cancelled first.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/detail/scheduler.h"
#include "engine/task/task.h"

namespace engine::task {

namespace detail {
/// An empty task fails like awaiting it would, so combinators never reach a null state.
template <class T>
Task<T> ValidOrFailed(Task<T> task) {
  if (task.IsValid()) return task;
  return Task<T>::FromException(std::make_exception_ptr(InvalidOperationError("An empty task was awaited.")));
}
}  // namespace detail
namespace detail {

// Hands a finished child's outcome on; false when the child failed (and the parent now has too).
template <class T, class P>
bool ForwardFailure(TaskState<T>* child, const std::shared_ptr<P>& parent) {
  std::exception_ptr e = child->TakeError();
  if (!e) return true;
  parent->TrySetException(e);  // a cancellation stays a cancellation
  return false;
}

}  // namespace detail

/// Succeeds with every value, in input order, when all tasks have succeeded; fails (or is
/// cancelled) as soon as one does, with that task's failure. An empty list succeeds at once.
/// The inputs' failures count as observed. Main thread only.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  using V = std::vector<T>;
  auto result = std::make_shared<detail::TaskState<V>>();
  if (tasks.empty()) {
    result->TrySetResult(V{});
    return Task<V>(result);
  }
  struct Gather {
    std::vector<std::optional<T>> values;
    size_t left;
  };
  auto gather = std::make_shared<Gather>(Gather{std::vector<std::optional<T>>(tasks.size()), tasks.size()});
  for (size_t i = 0; i < tasks.size(); ++i) {
    // A raw pointer: the continuation runs only from inside the child, and a strong one would
    // keep a never-finishing child alive through its own continuation list.
    tasks[i] = detail::ValidOrFailed(std::move(tasks[i]));
    auto* child = tasks[i].State().get();
    child->AddContinuation([child, result, gather, i] {
      if (!detail::ForwardFailure(child, result) || result->IsDone()) return;
      gather->values[i].emplace(child->TakeResult());
      if (--gather->left > 0) return;
      V out;
      out.reserve(gather->values.size());
      for (auto& v : gather->values) out.push_back(std::move(*v));
      result->TrySetResult(std::move(out));
    });
  }
  return Task<V>(result);
}

/// Succeeds when all tasks have; fails as soon as one fails. An empty list succeeds at once.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
  auto result = std::make_shared<detail::TaskState<void>>();
  auto left = std::make_shared<size_t>(tasks.size());
  if (tasks.empty()) result->TrySetResult();
  for (auto& t : tasks) {
    t = detail::ValidOrFailed(std::move(t));
    auto* child = t.State().get();
    child->AddContinuation([child, result, left] {
      if (!detail::ForwardFailure(child, result) || result->IsDone()) return;
      if (--*left == 0) result->TrySetResult();
    });
  }
  return Task<>(result);
}

/// The outcome of task, unless token is cancelled first: then OperationCanceled, delivered in
/// the next Tasks phase (at once when already cancelled). The task itself runs on; a failure it
/// has after that counts as observed. Main thread only.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
  task = detail::ValidOrFailed(std::move(task));
  if (!token.CanBeCanceled()) return task;
  if (token.IsCancellationRequested()) {
    if (auto s = task.State()) s->MarkObserved();
    return Task<T>::FromCanceled();
  }
  auto result = std::make_shared<detail::TaskState<T>>();
  auto* child = task.State().get();
  rx::Disposable registration = token.Register([result] { detail::Post([result] { result->TrySetCanceled(); }); });
  child->AddContinuation([child, result, registration, token] {
    registration.Dispose();
    // Cancelled before the task finished, but the posted cancellation has not run yet: the
    // cancellation still wins, as it came first.
    if (token.IsCancellationRequested() && !result->IsDone()) {
      child->MarkObserved();
      result->TrySetCanceled();
      return;
    }
    if (!detail::ForwardFailure(child, result) || result->IsDone()) return;
    if constexpr (std::is_void_v<T>) {
      result->TrySetResult();
    } else {
      result->TrySetResult(child->TakeResult());
    }
  });
  return Task<T>(result);
}

}  // namespace engine::task
