// A stream of values over frames: subscribe to receive them, chain operators to shape them.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"
#include "engine/rx/unit.h"

namespace engine::rx {

template <class T>
class Observable;
template <class T>
class ConnectableObservable;
template <class T>
class Subject;
template <class T>
class AsyncSubject;

namespace detail {
/// The value type a selector yields for a T (selectors may ignore the value).
template <class F, class T>
using SelectResult = std::decay_t<decltype(InvokeValue(std::declval<F&>(), std::declval<const T&>()))>;

/// A handler that takes a T or nothing.
template <class F, class T>
concept ValueHandler = std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&>;

/// Runs fn once, `seconds` of game time from now, in the Update phase; disposing cancels.
Disposable ScheduleAfterSeconds(double seconds, std::function<void()> fn);
}  // namespace detail

/// A cold or hot stream of T. Cheap to copy (shares the subscribe function). Each Subscribe
/// starts one subscription; its Disposable ends it. Main thread only.
/// A default-constructed Observable never emits and never ends.
template <class T>
class Observable {
 public:
  using ValueType = T;
  using SubscribeFn = std::function<Disposable(ObserverPtr<T>)>;

  Observable();
  /// A stream whose subscription runs subscribe(observer) and returns its end handle.
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::make_shared<const SubscribeFn>(std::move(subscribe))) {}

  /// Subscribes an observer; the result ends the subscription.
  Disposable Subscribe(ObserverPtr<T> observer) const { return (*subscribe_)(std::move(observer)); }
  /// onNext takes the value or nothing; errors go to the engine log.
  template <detail::ValueHandler<T> N>
  Disposable Subscribe(N onNext) const {
    return Subscribe(MakeObserver<T>(std::move(onNext)));
  }
  /// The second handler is onError when it takes an exception_ptr, else onCompleted.
  template <detail::ValueHandler<T> N, class X>
  Disposable Subscribe(N onNext, X second) const {
    if constexpr (std::is_invocable_v<X&, std::exception_ptr>)
      return Subscribe(MakeObserver<T>(std::move(onNext), std::move(second)));
    else
      return Subscribe(MakeObserver<T>(std::move(onNext), detail::LogErrorFn{}, std::move(second)));
  }
  template <detail::ValueHandler<T> N, class E, class C>
  Disposable Subscribe(N onNext, E onError, C onCompleted) const {
    return Subscribe(MakeObserver<T>(std::move(onNext), std::move(onError), std::move(onCompleted)));
  }

  /// Passes the values for which pred(value) holds.
  template <class P>
  Observable<T> Where(P pred) const;
  /// Maps each value through f.
  template <class F>
  Observable<detail::SelectResult<F, T>> Select(F f) const;
  /// Runs f on each value, then passes it on.
  template <class F>
  Observable<T> Do(F f) const;
  /// The first value, then completion; an error when the stream completes without one.
  Observable<T> First() const;
  /// The first value for which pred holds, then completion.
  template <class P>
  Observable<T> First(P pred) const;
  /// The first count values, then completion (count <= 0 completes at once).
  Observable<T> Take(int count) const;
  /// Values while pred holds; the first value that fails it completes the stream (not passed).
  template <class P>
  Observable<T> TakeWhile(P pred) const;
  /// Values until other emits (or fails); then completion.
  template <class U>
  Observable<T> TakeUntil(const Observable<U>& other) const;
  /// Drops the first count values.
  Observable<T> Skip(int count) const;
  /// Values of both streams as they come; completes when both have.
  Observable<T> Merge(const Observable<T>& other) const;
  /// Drops a value equal to the one passed before it.
  Observable<T> DistinctUntilChanged() const;
  /// Drops every value equal to one passed before (needs operator<).
  Observable<T> Distinct() const;
  /// One vector of all values when the stream completes.
  Observable<std::vector<T>> ToArray() const;
  /// Passes a value, then drops values for the next `frames` frames (same frame included):
  /// a value in frame F passes, values up to frame F + frames are dropped.
  Observable<T> ThrottleFirstFrame(int frames) const;
  /// Fails with TimeoutError when no value arrives within `seconds` of game time of the
  /// subscription or of the previous value.
  Observable<T> Timeout(double seconds) const;
  /// Each value as Unit.
  Observable<Unit> AsUnitObservable() const;
  /// One shared subscription to this stream, started by Connect() (values after connection).
  ConnectableObservable<T> Publish() const;
  /// Like Publish, but subscribers get only the last value, at completion; late ones at once.
  ConnectableObservable<T> PublishLast() const;
  /// Publish().RefCount(): shared while anyone is subscribed.
  Observable<T> Share() const;

 private:
  std::shared_ptr<const SubscribeFn> subscribe_;
};

/// Raised through OnError by Timeout.
class TimeoutError : public EngineError {
 public:
  TimeoutError() : EngineError("The operation has timed out.") {}
};

/// Raised through OnError by First when the stream had no value.
class NoElementsError : public EngineError {
 public:
  NoElementsError() : EngineError("Sequence contains no elements.") {}
};

/// A stream made by hand: subscribe(observer) starts the work and returns (or not) a Disposable
/// run when the subscription ends. Events after OnError/OnCompleted, or after the subscription
/// ended, are dropped.
template <class T, class F>
Observable<T> Create(F subscribe);
/// One value at subscription, then completion.
template <class T>
Observable<std::decay_t<T>> Return(T&& value);
/// Completes at subscription.
template <class T>
Observable<T> Empty();
/// Never emits, never ends.
template <class T>
Observable<T> Never() {
  return Observable<T>();
}
/// Fails at subscription.
template <class T>
Observable<T> Throw(std::exception_ptr error);
/// The values of all streams as they come; completes when all have, fails on the first error.
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources);
/// When all streams have completed: one vector of each stream's last value, in input order.
/// Fails on the first error; completes without a value when any stream had none; an empty list
/// gives an empty vector at once.
template <class T>
Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources);

}  // namespace engine::rx

#include "engine/rx/detail/observable_impl.h"
#include "engine/rx/subject.h"
