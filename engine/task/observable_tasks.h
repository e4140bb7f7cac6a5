// Bridges between streams and tasks: await a stream's value, or watch a task as a stream.
#pragma once

#include <memory>
#include <optional>

#include "engine/rx/observable.h"
#include "engine/task/cancellation.h"
#include "engine/task/detail/scheduler.h"
#include "engine/task/task.h"
#include "engine/task/task_combinators.h"

namespace engine::task {
namespace detail {

// Subscribes, and on cancellation (seen in the next Tasks phase) unsubscribes and cancels.
template <class T, class Observe>
Task<T> AwaitStream(CancellationToken token, Observe observe) {
  if (token.IsCancellationRequested()) return Task<T>::FromCanceled();
  auto state = std::make_shared<TaskState<T>>();
  rx::Disposable subscription = observe(state);
  if (!state->IsDone() && token.CanBeCanceled()) {
    rx::Disposable registration = token.Register([state, subscription] {
      // Unsubscribe at once: no value may resume the awaiter once cancellation was requested.
      subscription.Dispose();
      Post([state] { state->TrySetCanceled(); });
    });
    state->AddContinuation([registration, subscription] {
      registration.Dispose();
      subscription.Dispose();
    });
  }
  return Task<T>(state);
}

/// Held by the handlers a stream keeps: when the stream drops them without having finished the
/// task (its source went away), the task is cancelled in the next Tasks phase, so the awaiting
/// coroutine is not left suspended, and leaked, for good.
template <class T>
struct AbandonGuard {
  std::shared_ptr<TaskState<T>> state;
  ~AbandonGuard() {
    if (!state->IsDone()) Post([s = state] { s->TrySetCanceled(); });
  }
};

}  // namespace detail

/// The stream's first value. Fails with the stream's error, or with rx::NoElementsError when it
/// completes without a value; the subscription ends with the task. Main thread only.
template <class T>
Task<T> FirstValue(const rx::Observable<T>& source, CancellationToken token = {}) {
  return detail::AwaitStream<T>(std::move(token), [&source](const std::shared_ptr<detail::TaskState<T>>& s) {
    auto guard = std::make_shared<detail::AbandonGuard<T>>(detail::AbandonGuard<T>{s});
    return source.First().Subscribe([guard](const T& v) { guard->state->TrySetResult(v); },
                                    [guard](std::exception_ptr e) { guard->state->TrySetException(e); });
  });
}

/// The stream's last value, when it completes (rx::NoElementsError when it had none). Main thread only.
template <class T>
Task<T> ToTask(const rx::Observable<T>& source, CancellationToken token = {}) {
  return detail::AwaitStream<T>(std::move(token), [&source](const std::shared_ptr<detail::TaskState<T>>& s) {
    auto last = std::make_shared<std::optional<T>>();
    auto guard = std::make_shared<detail::AbandonGuard<T>>(detail::AbandonGuard<T>{s});
    return source.Subscribe([last, guard](const T& v) { *last = v; },
                            [guard](std::exception_ptr e) { guard->state->TrySetException(e); },
                            [guard, last] {
                              if (*last)
                                guard->state->TrySetResult(**last);
                              else
                                guard->state->TrySetException(std::make_exception_ptr(rx::NoElementsError()));
                            });
  });
}

/// The task as a stream: its value then completion (Unit for Task<void>), or its failure as the
/// stream's error. Subscribing counts as observing the failure. Main thread only.
template <class T>
auto ToObservable(Task<T> task) {
  using V = std::conditional_t<std::is_void_v<T>, rx::Unit, T>;
  return rx::Create<V>([task = detail::ValidOrFailed(std::move(task))](rx::ObserverPtr<V> o) {
    // Raw: the continuation runs from inside the state; a strong one would keep a task that
    // never finishes alive through its own continuation list.
    auto* s = task.State().get();
    // An observer that left must neither be kept nor count as observing a later failure.
    auto slot = std::make_shared<rx::ObserverPtr<V>>(std::move(o));
    s->AddContinuation([s, slot] {
      auto o = std::move(*slot);
      if (!o) return;
      if (auto e = s->TakeError()) {
        o->OnError(e);
        return;
      }
      if constexpr (std::is_void_v<T>)
        o->OnNext(rx::Unit{});
      else
        o->OnNext(s->TakeResult());
      o->OnCompleted();
    });
    return rx::Disposable::Create([slot] { slot->reset(); });
  });
}

}  // namespace engine::task
