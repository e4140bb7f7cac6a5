// Hot streams fed by hand (Subject, AsyncSubject) and the shared subscriptions built on them.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/rx/observable.h"

namespace engine::rx {
namespace detail {

// The observer list of a subject. Emission walks a snapshot of the list length, so observers
// added during an emission wait for the next value; removal only marks a node, and the list is
// compacted when no emission is running. An observer is released as soon as it is not in a call.
template <class T>
class SubjectCore : public std::enable_shared_from_this<SubjectCore<T>> {
 public:
  struct Node {
    ObserverPtr<T> observer;
    bool alive = true;
    int busy = 0;
  };

  Disposable Add(ObserverPtr<T> observer) {
    if (stopped_) {
      if (error_)
        observer->OnError(error_);
      else
        observer->OnCompleted();
      return Disposable();
    }
    auto node = std::make_shared<Node>();
    node->observer = std::move(observer);
    nodes_.push_back(node);
    std::weak_ptr<SubjectCore> weakCore = this->shared_from_this();
    std::weak_ptr<Node> weakNode = node;
    return Disposable::Create([weakCore, weakNode] {
      auto n = weakNode.lock();
      if (!n || !n->alive) return;
      n->alive = false;
      if (n->busy == 0) n->observer.reset();
      if (auto core = weakCore.lock()) core->Removed();
    });
  }

  void Next(const T& value) {
    if (stopped_) return;
    auto keep = this->shared_from_this();  // a handler may drop the last handle of the subject
    Emitting scope(*this);
    size_t n = nodes_.size();
    for (size_t i = 0; i < n && i < nodes_.size(); ++i) {
      Node* node = nodes_[i].get();
      if (!node->alive) continue;
      Busy busy(node);
      node->observer->OnNext(value);
    }
  }

  void Error(std::exception_ptr e) { Stop(e); }
  void Completed() { Stop(nullptr); }

  bool Stopped() const { return stopped_; }
  bool HasObservers() const { return nodes_.size() > dead_; }

 private:
  struct Busy {
    explicit Busy(Node* n) : node(n) { ++node->busy; }
    ~Busy() {
      if (--node->busy == 0 && !node->alive) node->observer.reset();
    }
    Node* node;
  };
  struct Emitting {
    explicit Emitting(SubjectCore& c) : core(c) { ++core.emitting_; }
    ~Emitting() {
      if (--core.emitting_ == 0 && core.dead_ > 0) core.Compact();
    }
    SubjectCore& core;
  };

  void Stop(std::exception_ptr e) {
    if (stopped_) return;
    stopped_ = true;
    error_ = e;
    auto keep = this->shared_from_this();
    std::vector<std::shared_ptr<Node>> targets;
    for (auto& node : nodes_)
      if (node->alive) targets.push_back(node);
    {
      Emitting scope(*this);
      for (auto& node : targets) {
        // An earlier observer's end handler may have disposed this one: it hears nothing more.
        if (!node->alive) continue;
        node->alive = false;
        Busy busy(node.get());
        if (e)
          node->observer->OnError(e);
        else
          node->observer->OnCompleted();
      }
      dead_ = nodes_.size();
    }
  }

  void Removed() {
    ++dead_;
    // Amortised: compact when half the list is dead, never under a running emission.
    if (emitting_ == 0 && dead_ * 2 > nodes_.size()) Compact();
  }

  void Compact() {
    std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return !n->alive; });
    dead_ = 0;
  }

  std::vector<std::shared_ptr<Node>> nodes_;
  size_t dead_ = 0;
  int emitting_ = 0;
  bool stopped_ = false;
  std::exception_ptr error_;
};

template <class T>
class CoreObserver final : public Observer<T> {
 public:
  explicit CoreObserver(std::shared_ptr<SubjectCore<T>> core) : core_(std::move(core)) {}
  void OnNext(const T& v) override { core_->Next(v); }
  void OnError(std::exception_ptr e) override { core_->Error(e); }
  void OnCompleted() override { core_->Completed(); }

 private:
  std::shared_ptr<SubjectCore<T>> core_;
};

template <class T>
struct AsyncCore {
  std::shared_ptr<SubjectCore<T>> subject = std::make_shared<SubjectCore<T>>();
  std::optional<T> last;
  bool done = false;
  std::exception_ptr error;

  Disposable Add(ObserverPtr<T> o) {
    if (!done) return subject->Add(std::move(o));
    if (error) {
      o->OnError(error);
    } else {
      if (last) o->OnNext(*last);
      o->OnCompleted();
    }
    return Disposable();
  }
  void Next(const T& v) {
    if (!done) last = v;
  }
  void Error(std::exception_ptr e) {
    if (done) return;
    done = true;
    error = e;
    subject->Error(e);
  }
  void Completed() {
    if (done) return;
    done = true;
    // A handler may drop the last handle of this core: keep it, and the value, alive.
    auto keep = subject;
    if (auto v = last) keep->Next(*v);
    keep->Completed();
  }
};

template <class T>
class AsyncCoreObserver final : public Observer<T> {
 public:
  explicit AsyncCoreObserver(std::shared_ptr<AsyncCore<T>> core) : core_(std::move(core)) {}
  void OnNext(const T& v) override { core_->Next(v); }
  void OnError(std::exception_ptr e) override { core_->Error(e); }
  void OnCompleted() override { core_->Completed(); }

 private:
  std::shared_ptr<AsyncCore<T>> core_;
};

}  // namespace detail

/// A stream you push values into. Subscribers get the values pushed after they subscribed;
/// one added during an emission does not get that value. Unsubscribing (also of others) during an
/// emission is safe. After OnError/OnCompleted later subscribers get that end at once.
/// Copies share one subject; it lives while any copy or subscribed stream refers to it.
template <class T>
class Subject : public Observable<T> {
 public:
  Subject() : Subject(std::make_shared<detail::SubjectCore<T>>()) {}

  /// Delivers value to every current subscriber, in subscription order. Ignored after the end.
  void OnNext(const T& value) const { core_->Next(value); }
  /// Ends the stream with an error for every subscriber.
  void OnError(std::exception_ptr error) const { core_->Error(error); }
  void OnCompleted() const { core_->Completed(); }
  /// True while at least one subscription is live.
  bool HasObservers() const { return core_->HasObservers(); }
  /// True once OnError or OnCompleted was called.
  bool IsStopped() const { return core_->Stopped(); }

  /// A read-only view of the stream (the push side stays private to the owner).
  Observable<T> AsObservable() const { return *this; }
  /// An observer that pushes into this subject (to subscribe the subject to another stream).
  ObserverPtr<T> AsObserver() const { return std::make_shared<detail::CoreObserver<T>>(core_); }

 private:
  explicit Subject(std::shared_ptr<detail::SubjectCore<T>> core)
      : Observable<T>([core](ObserverPtr<T> o) { return core->Add(std::move(o)); }), core_(std::move(core)) {}

  std::shared_ptr<detail::SubjectCore<T>> core_;
};

/// A subject that delivers only its last value, when completed; subscribers that come later get
/// that value (or the error) at once. Copies share one subject. Main thread only.
template <class T>
class AsyncSubject : public Observable<T> {
 public:
  AsyncSubject() : AsyncSubject(std::make_shared<detail::AsyncCore<T>>()) {}

  void OnNext(const T& value) const { core_->Next(value); }
  void OnError(std::exception_ptr error) const { core_->Error(error); }
  void OnCompleted() const { core_->Completed(); }
  bool IsCompleted() const { return core_->done; }

  Observable<T> AsObservable() const { return *this; }
  ObserverPtr<T> AsObserver() const { return std::make_shared<detail::AsyncCoreObserver<T>>(core_); }

 private:
  explicit AsyncSubject(std::shared_ptr<detail::AsyncCore<T>> core)
      : Observable<T>([core](ObserverPtr<T> o) { return core->Add(std::move(o)); }), core_(std::move(core)) {}

  std::shared_ptr<detail::AsyncCore<T>> core_;
};

/// A stream shared through one subject: subscribing listens to the subject, Connect() subscribes
/// the subject to the source (once; again after the connection was disposed). Copies share it.
template <class T>
class ConnectableObservable : public Observable<T> {
 public:
  ConnectableObservable(Observable<T> source, Observable<T> subjectOut, ObserverPtr<T> subjectIn)
      : Observable<T>(subjectOut), state_(std::make_shared<State>()) {
    state_->source = std::move(source);
    state_->subjectIn = std::move(subjectIn);
  }

  /// Starts the shared subscription unless it runs; disposing the result stops it.
  Disposable Connect() const {
    auto s = state_;
    if (!s->connection.IsDisposed()) return s->connection;
    SerialDisposable connection;
    s->connection = connection;  // set first: the source may finish during Subscribe
    connection.Set(s->source.Subscribe(s->subjectIn));
    return connection;
  }

  /// Connects with the first subscriber and disconnects when the last one leaves.
  Observable<T> RefCount() const {
    auto self = *this;
    return Observable<T>([self](ObserverPtr<T> down) {
      auto s = self.state_;
      Disposable sub = static_cast<const Observable<T>&>(self).Subscribe(std::move(down));
      if (++s->refs == 1) s->refConnection = self.Connect();
      return Disposable::Create([s, sub] {
        sub.Dispose();
        if (--s->refs == 0) s->refConnection.Dispose();
      });
    });
  }

 private:
  struct State {
    Observable<T> source;
    ObserverPtr<T> subjectIn;
    Disposable connection;
    Disposable refConnection;
    int refs = 0;
  };
  std::shared_ptr<State> state_;
};

template <class T>
ConnectableObservable<T> Observable<T>::Publish() const {
  Subject<T> subject;
  return ConnectableObservable<T>(*this, subject.AsObservable(), subject.AsObserver());
}

template <class T>
ConnectableObservable<T> Observable<T>::PublishLast() const {
  AsyncSubject<T> subject;
  return ConnectableObservable<T>(*this, subject.AsObservable(), subject.AsObserver());
}

template <class T>
Observable<T> Observable<T>::Share() const {
  return Publish().RefCount();
}

}  // namespace engine::rx
