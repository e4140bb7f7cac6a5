// Operator bodies of Observable<T>; included by observable.h only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/rx/observable.h"

namespace engine::rx {
namespace detail {

// Forwards the end events unchanged; operators that only touch values derive from it.
template <class T, class U>
class ForwardObserver : public Observer<T> {
 public:
  explicit ForwardObserver(ObserverPtr<U> down) : down_(std::move(down)) {}
  void OnError(std::exception_ptr e) override { down_->OnError(e); }
  void OnCompleted() override { down_->OnCompleted(); }

 protected:
  ObserverPtr<U> down_;
};

// Base of operators that may end before their source: it owns the upstream subscriptions and
// stops everything once it has ended or the subscriber disposed (both dispose `upstream`).
template <class T, class U>
class StopSink : public Observer<T>, public std::enable_shared_from_this<StopSink<T, U>> {
 public:
  explicit StopSink(ObserverPtr<U> down) : down_(std::move(down)) {}
  void OnError(std::exception_ptr e) override { Fail(e); }
  void OnCompleted() override { Finish(); }

  bool Stopped() const { return upstream.IsDisposed(); }
  void Finish() {
    if (Stopped()) return;
    auto keep = this->shared_from_this();  // disposing upstream may drop the last owner of this
    upstream.Dispose();
    down_->OnCompleted();
  }
  void Fail(std::exception_ptr e) {
    if (Stopped()) return;
    auto keep = this->shared_from_this();
    upstream.Dispose();
    down_->OnError(e);
  }
  void Emit(const U& v) {
    if (!Stopped()) down_->OnNext(v);
  }

  CompositeDisposable upstream;

 protected:
  ObserverPtr<U> down_;
};

// Subscribes a sink to a source and hands back the subscriber's end handle.
template <class Sink, class T>
Disposable Attach(const std::shared_ptr<Sink>& sink, const Observable<T>& source) {
  sink->upstream.Add(source.Subscribe(sink));
  return sink->upstream;
}

template <class T, class P>
class WhereObserver final : public ForwardObserver<T, T> {
 public:
  WhereObserver(ObserverPtr<T> down, P pred) : ForwardObserver<T, T>(std::move(down)), pred_(std::move(pred)) {}
  void OnNext(const T& v) override {
    if (InvokeValue(pred_, v)) this->down_->OnNext(v);
  }

 private:
  P pred_;
};

template <class T, class R, class F>
class SelectObserver final : public ForwardObserver<T, R> {
 public:
  SelectObserver(ObserverPtr<R> down, F f) : ForwardObserver<T, R>(std::move(down)), f_(std::move(f)) {}
  void OnNext(const T& v) override { this->down_->OnNext(InvokeValue(f_, v)); }

 private:
  F f_;
};

template <class T, class F>
class DoObserver final : public ForwardObserver<T, T> {
 public:
  DoObserver(ObserverPtr<T> down, F f) : ForwardObserver<T, T>(std::move(down)), f_(std::move(f)) {}
  void OnNext(const T& v) override {
    InvokeValue(f_, v);
    this->down_->OnNext(v);
  }

 private:
  F f_;
};

template <class T>
class SkipObserver final : public ForwardObserver<T, T> {
 public:
  SkipObserver(ObserverPtr<T> down, int count) : ForwardObserver<T, T>(std::move(down)), left_(count) {}
  void OnNext(const T& v) override {
    if (left_ > 0)
      --left_;
    else
      this->down_->OnNext(v);
  }

 private:
  int left_;
};

template <class T>
class DistinctUntilChangedObserver final : public ForwardObserver<T, T> {
 public:
  using ForwardObserver<T, T>::ForwardObserver;
  void OnNext(const T& v) override {
    if (last_ && *last_ == v) return;
    last_ = v;
    this->down_->OnNext(v);
  }

 private:
  std::optional<T> last_;
};

template <class T>
class DistinctObserver final : public ForwardObserver<T, T> {
 public:
  using ForwardObserver<T, T>::ForwardObserver;
  void OnNext(const T& v) override {
    if (seen_.insert(v).second) this->down_->OnNext(v);
  }

 private:
  std::set<T> seen_;
};

template <class T>
class ThrottleFirstFrameObserver final : public ForwardObserver<T, T> {
 public:
  ThrottleFirstFrameObserver(ObserverPtr<T> down, int frames)
      : ForwardObserver<T, T>(std::move(down)), frames_(frames) {}
  void OnNext(const T& v) override {
    int64_t frame = Time::FrameCount();
    if (frame < openFrame_) return;
    openFrame_ = frame + frames_ + 1;
    this->down_->OnNext(v);
  }

 private:
  int frames_;
  int64_t openFrame_ = std::numeric_limits<int64_t>::min();
};

template <class T>
class ToArraySink final : public ForwardObserver<T, std::vector<T>> {
 public:
  using ForwardObserver<T, std::vector<T>>::ForwardObserver;
  void OnNext(const T& v) override { values_.push_back(v); }
  void OnCompleted() override {
    auto values = std::move(values_);
    this->down_->OnNext(values);
    this->down_->OnCompleted();
  }

 private:
  std::vector<T> values_;
};

template <class T>
class TakeSink final : public StopSink<T, T> {
 public:
  TakeSink(ObserverPtr<T> down, int count) : StopSink<T, T>(std::move(down)), left_(count) {}
  void OnNext(const T& v) override {
    if (this->Stopped()) return;
    if (--left_ > 0) {
      this->down_->OnNext(v);
      return;
    }
    // Stop before passing the last value, so a re-entrant emission finds this sink finished.
    auto keep = this->shared_from_this();
    this->upstream.Dispose();
    this->down_->OnNext(v);
    this->down_->OnCompleted();
  }

 private:
  int left_;
};

template <class T, class P>
class TakeWhileSink final : public StopSink<T, T> {
 public:
  TakeWhileSink(ObserverPtr<T> down, P pred) : StopSink<T, T>(std::move(down)), pred_(std::move(pred)) {}
  void OnNext(const T& v) override {
    if (this->Stopped()) return;
    if (InvokeValue(pred_, v))
      this->down_->OnNext(v);
    else
      this->Finish();
  }

 private:
  P pred_;
};

template <class T, class P>
class FirstSink final : public StopSink<T, T> {
 public:
  FirstSink(ObserverPtr<T> down, P pred) : StopSink<T, T>(std::move(down)), pred_(std::move(pred)) {}
  void OnNext(const T& v) override {
    if (this->Stopped() || !InvokeValue(pred_, v)) return;
    auto keep = this->shared_from_this();
    this->upstream.Dispose();
    this->down_->OnNext(v);
    this->down_->OnCompleted();
  }
  void OnCompleted() override { this->Fail(std::make_exception_ptr(NoElementsError())); }

 private:
  P pred_;
};

template <class T>
class PassSink final : public StopSink<T, T> {
 public:
  using StopSink<T, T>::StopSink;
  void OnNext(const T& v) override { this->Emit(v); }
};

// Completes when every source has; the count starts at the number of sources.
template <class T>
class MergeSink final : public StopSink<T, T> {
 public:
  MergeSink(ObserverPtr<T> down, size_t sources) : StopSink<T, T>(std::move(down)), active_(sources) {}
  void OnNext(const T& v) override { this->Emit(v); }
  void OnCompleted() override {
    if (--active_ == 0) this->Finish();
  }

 private:
  size_t active_;
};

template <class T>
class TimeoutSink final : public StopSink<T, T> {
 public:
  TimeoutSink(ObserverPtr<T> down, double seconds) : StopSink<T, T>(std::move(down)), seconds_(seconds) {
    this->upstream.Add(timer_);
  }
  void Arm() {
    // Strong: a source that keeps no observer (Never) must not take the timeout with it. The timer
    // node dies when the sink stops, which breaks the cycle.
    timer_.Set(ScheduleAfterSeconds(
        seconds_, [self = this->shared_from_this()] { self->Fail(std::make_exception_ptr(TimeoutError())); }));
  }
  void OnNext(const T& v) override {
    if (this->Stopped()) return;
    Arm();
    this->down_->OnNext(v);
  }

 private:
  double seconds_;
  SerialDisposable timer_;
};

template <class T>
class SafeObserver final : public Observer<T> {
 public:
  explicit SafeObserver(ObserverPtr<T> down) : down_(std::move(down)) {}
  void OnNext(const T& v) override {
    if (!stopped_) down_->OnNext(v);
  }
  void OnError(std::exception_ptr e) override {
    if (stopped_) return;
    stopped_ = true;
    down_->OnError(e);
  }
  void OnCompleted() override {
    if (stopped_) return;
    stopped_ = true;
    down_->OnCompleted();
  }
  void Stop() { stopped_ = true; }

 private:
  ObserverPtr<T> down_;
  bool stopped_ = false;
};

template <class T>
class WhenAllSink final : public StopSink<T, std::vector<T>> {
 public:
  WhenAllSink(ObserverPtr<std::vector<T>> down, size_t n)
      : StopSink<T, std::vector<T>>(std::move(down)), values_(n), left_(n) {}
  void OnNext(const T&) override {}
  void Value(size_t i, const T& v) {
    if (!this->Stopped()) values_[i] = v;
  }
  void Done(size_t i) {
    if (this->Stopped()) return;
    if (!values_[i]) {
      this->Finish();  // a source without a value: nothing to combine
      return;
    }
    if (--left_ > 0) return;
    std::vector<T> out;
    out.reserve(values_.size());
    for (auto& v : values_) out.push_back(std::move(*v));
    auto keep = this->shared_from_this();
    this->upstream.Dispose();
    this->down_->OnNext(out);
    this->down_->OnCompleted();
  }

 private:
  std::vector<std::optional<T>> values_;
  size_t left_;
};

}  // namespace detail

template <class T>
Observable<T>::Observable() {
  static const auto never = std::make_shared<const SubscribeFn>([](ObserverPtr<T>) { return Disposable(); });
  subscribe_ = never;
}

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P pred) const {
  return Observable<T>([src = *this, pred = std::move(pred)](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::WhereObserver<T, P>>(std::move(down), pred));
  });
}

template <class T>
template <class F>
Observable<detail::SelectResult<F, T>> Observable<T>::Select(F f) const {
  using R = detail::SelectResult<F, T>;
  return Observable<R>([src = *this, f = std::move(f)](ObserverPtr<R> down) {
    return src.Subscribe(std::make_shared<detail::SelectObserver<T, R, F>>(std::move(down), f));
  });
}

template <class T>
template <class F>
Observable<T> Observable<T>::Do(F f) const {
  return Observable<T>([src = *this, f = std::move(f)](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::DoObserver<T, F>>(std::move(down), f));
  });
}

template <class T>
Observable<T> Observable<T>::First() const {
  return First([](const T&) { return true; });
}

template <class T>
template <class P>
Observable<T> Observable<T>::First(P pred) const {
  return Observable<T>([src = *this, pred = std::move(pred)](ObserverPtr<T> down) {
    return detail::Attach(std::make_shared<detail::FirstSink<T, P>>(std::move(down), pred), src);
  });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
  return Observable<T>([src = *this, count](ObserverPtr<T> down) {
    if (count <= 0) {
      down->OnCompleted();
      return Disposable();
    }
    return detail::Attach(std::make_shared<detail::TakeSink<T>>(std::move(down), count), src);
  });
}

template <class T>
template <class P>
Observable<T> Observable<T>::TakeWhile(P pred) const {
  return Observable<T>([src = *this, pred = std::move(pred)](ObserverPtr<T> down) {
    return detail::Attach(std::make_shared<detail::TakeWhileSink<T, P>>(std::move(down), pred), src);
  });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& other) const {
  return Observable<T>([src = *this, other](ObserverPtr<T> down) {
    auto sink = std::make_shared<detail::PassSink<T>>(std::move(down));
    // The trigger is subscribed first so that a trigger firing at once ends the stream at once.
    sink->upstream.Add(
        other.Subscribe(MakeObserver<U>([sink] { sink->Finish(); }, [sink](std::exception_ptr e) { sink->Fail(e); })));
    if (sink->Stopped()) return Disposable(sink->upstream);
    return detail::Attach(sink, src);
  });
}

template <class T>
Observable<T> Observable<T>::Skip(int count) const {
  return Observable<T>([src = *this, count](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::SkipObserver<T>>(std::move(down), count));
  });
}

template <class T>
Observable<T> Observable<T>::Merge(const Observable<T>& other) const {
  return rx::Merge(std::vector<Observable<T>>{*this, other});
}

template <class T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
  return Observable<T>([src = *this](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::DistinctUntilChangedObserver<T>>(std::move(down)));
  });
}

template <class T>
Observable<T> Observable<T>::Distinct() const {
  return Observable<T>([src = *this](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::DistinctObserver<T>>(std::move(down)));
  });
}

template <class T>
Observable<std::vector<T>> Observable<T>::ToArray() const {
  return Observable<std::vector<T>>([src = *this](ObserverPtr<std::vector<T>> down) {
    return src.Subscribe(std::make_shared<detail::ToArraySink<T>>(std::move(down)));
  });
}

template <class T>
Observable<T> Observable<T>::ThrottleFirstFrame(int frames) const {
  return Observable<T>([src = *this, frames](ObserverPtr<T> down) {
    return src.Subscribe(std::make_shared<detail::ThrottleFirstFrameObserver<T>>(std::move(down), frames));
  });
}

template <class T>
Observable<T> Observable<T>::Timeout(double seconds) const {
  return Observable<T>([src = *this, seconds](ObserverPtr<T> down) {
    auto sink = std::make_shared<detail::TimeoutSink<T>>(std::move(down), seconds);
    sink->Arm();
    return detail::Attach(sink, src);
  });
}

template <class T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
  return Select([](const T&) { return Unit{}; });
}

template <class T, class F>
Observable<T> Create(F subscribe) {
  return Observable<T>([subscribe = std::move(subscribe)](ObserverPtr<T> down) {
    auto safe = std::make_shared<detail::SafeObserver<T>>(std::move(down));
    Disposable inner;
    if constexpr (std::is_same_v<std::invoke_result_t<const F&, ObserverPtr<T>>, void>)
      subscribe(ObserverPtr<T>(safe));
    else
      inner = subscribe(ObserverPtr<T>(safe));
    std::weak_ptr<detail::SafeObserver<T>> weak = safe;
    // The work's own end runs first, so that it may still end the observer (e.g. complete it).
    return Disposable::Create([inner, weak] {
      inner.Dispose();
      if (auto s = weak.lock()) s->Stop();
    });
  });
}

template <class T>
Observable<std::decay_t<T>> Return(T&& value) {
  using V = std::decay_t<T>;
  return Observable<V>([value = V(std::forward<T>(value))](ObserverPtr<V> down) {
    down->OnNext(value);
    down->OnCompleted();
    return Disposable();
  });
}

template <class T>
Observable<T> Empty() {
  return Observable<T>([](ObserverPtr<T> down) {
    down->OnCompleted();
    return Disposable();
  });
}

template <class T>
Observable<T> Throw(std::exception_ptr error) {
  return Observable<T>([error](ObserverPtr<T> down) {
    down->OnError(error);
    return Disposable();
  });
}

template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
  return Observable<T>([sources = std::move(sources)](ObserverPtr<T> down) {
    if (sources.empty()) {
      down->OnCompleted();
      return Disposable();
    }
    auto sink = std::make_shared<detail::MergeSink<T>>(std::move(down), sources.size());
    for (auto& s : sources) {
      if (sink->Stopped()) break;
      sink->upstream.Add(s.Subscribe(sink));
    }
    return Disposable(sink->upstream);
  });
}

template <class T>
Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources) {
  using V = std::vector<T>;
  return Observable<V>([sources = std::move(sources)](ObserverPtr<V> down) {
    if (sources.empty()) {
      down->OnNext(V{});
      down->OnCompleted();
      return Disposable();
    }
    auto sink = std::make_shared<detail::WhenAllSink<T>>(std::move(down), sources.size());
    for (size_t i = 0; i < sources.size() && !sink->Stopped(); ++i) {
      sink->upstream.Add(sources[i].Subscribe(MakeObserver<T>([sink, i](const T& v) { sink->Value(i, v); },
                                                              [sink](std::exception_ptr e) { sink->Fail(e); },
                                                              [sink, i] { sink->Done(i); })));
    }
    return Disposable(sink->upstream);
  });
}

}  // namespace engine::rx
