// The receiving end of a stream: values, then at most one error or completion.
#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine::rx {

/// Receives a stream's events: OnNext any number of times, then OnError or OnCompleted at most
/// once. Sources call it on the main thread; an observer must not be called after it ended.
template <class T>
class Observer {
 public:
  virtual ~Observer() = default;
  virtual void OnNext(const T& value) = 0;
  virtual void OnError(std::exception_ptr error) = 0;
  virtual void OnCompleted() = 0;
};

/// Observers are shared: the source holds one while subscribed.
template <class T>
using ObserverPtr = std::shared_ptr<Observer<T>>;

namespace detail {

/// Writes an error nobody handled to the engine log (Log::Exception).
void LogUnhandled(std::exception_ptr error);
/// Writes the exception being handled in a catch block to the engine log.
void LogCurrentException();

/// Calls f with the value when it takes one, else with nothing: lets Unit streams and
/// value-ignoring handlers use plain `[] { ... }` lambdas.
template <class F, class T>
decltype(auto) InvokeValue(F& f, const T& value) {
  if constexpr (std::is_invocable_v<F&, const T&>)
    return f(value);
  else
    return f();
}

template <class T, class N, class E, class C>
class LambdaObserver final : public Observer<T> {
 public:
  LambdaObserver(N n, E e, C c) : onNext_(std::move(n)), onError_(std::move(e)), onCompleted_(std::move(c)) {}
  void OnNext(const T& value) override { InvokeValue(onNext_, value); }
  void OnError(std::exception_ptr error) override { onError_(error); }
  void OnCompleted() override { onCompleted_(); }

 private:
  N onNext_;
  E onError_;
  C onCompleted_;
};

struct LogErrorFn {
  void operator()(std::exception_ptr e) const { LogUnhandled(e); }
};
struct NoopFn {
  template <class... A>
  void operator()(A&&...) const {}
};

}  // namespace detail

/// Makes an observer from callables. onNext may take the value or nothing. Without onError,
/// errors are written to the engine log.
template <class T, class N, class E = detail::LogErrorFn, class C = detail::NoopFn>
ObserverPtr<T> MakeObserver(N onNext, E onError = {}, C onCompleted = {}) {
  return std::make_shared<detail::LambdaObserver<T, N, E, C>>(std::move(onNext), std::move(onError),
                                                              std::move(onCompleted));
}

}  // namespace engine::rx
