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

}  // namespace detail

/// The stream's first value. Fails with the stream's error, or with rx::NoElementsError when it
/// completes without a value; the subscription ends with the task. Main thread only.
template <class T>
Task<T> FirstValue(const rx::Observable<T>& source, CancellationToken token = {}) {
  return detail::AwaitStream<T>(std::move(token), [&source](const std::shared_ptr<detail::TaskState<T>>& s) {
    return source.First().Subscribe([s](const T& v) { s->TrySetResult(v); },
                                    [s](std::exception_ptr e) { s->TrySetException(e); });
  });
}

/// The stream's last value, when it completes (rx::NoElementsError when it had none). Main thread only.
template <class T>
Task<T> ToTask(const rx::Observable<T>& source, CancellationToken token = {}) {
  return detail::AwaitStream<T>(std::move(token), [&source](const std::shared_ptr<detail::TaskState<T>>& s) {
    auto last = std::make_shared<std::optional<T>>();
    return source.Subscribe([last](const T& v) { *last = v; }, [s](std::exception_ptr e) { s->TrySetException(e); },
                            [s, last] {
                              if (*last)
                                s->TrySetResult(**last);
                              else
                                s->TrySetException(std::make_exception_ptr(rx::NoElementsError()));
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
