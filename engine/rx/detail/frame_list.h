// The per-phase lists that frame streams, timers and value watches tick from.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/lifetime.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observer.h"

namespace engine::rx::detail {

/// One subscription ticked once per pass of its list. A killed node is skipped and dropped at
/// the end of the next pass; what it holds is released as soon as it is not inside a call.
class FrameNode {
 public:
  virtual ~FrameNode() = default;
  /// One pass of the list (busy while it runs).
  virtual void Tick() = 0;

  bool Alive() const { return alive_; }
  /// Stops the node; releases its payload now unless it is inside a call.
  void Kill();
  /// Runs f with the node marked busy, so that a Kill from inside f waits for f to return.
  template <class F>
  void RunBusy(F&& f) {
    Busy guard(*this);
    f();
  }

 protected:
  /// Drops the observer and anything else that keeps others alive. Called once.
  virtual void Release() = 0;

 private:
  friend class FrameList;
  struct Busy {
    explicit Busy(FrameNode& n) : node(n) { ++node.busy_; }
    ~Busy();
    FrameNode& node;
  };
  bool alive_ = true;
  bool released_ = false;
  int busy_ = 0;
  void ReleaseOnce();
};

/// Nodes of one frame phase, ticked in subscription order. A node added during a pass is first
/// ticked in the next pass. Main thread only.
class FrameList {
 public:
  void Add(std::shared_ptr<FrameNode> node) { nodes_.push_back(std::move(node)); }
  void Run();
  size_t Size() const { return nodes_.size(); }
  /// Kills every node (the engine reset): a subscription nobody disposed must not tick into the
  /// next run. Nodes inside a call are released when the call returns.
  void KillAll();

 private:
  std::vector<std::shared_ptr<FrameNode>> nodes_;
  bool running_ = false;
};

/// The list of FixedUpdate, Update or LateUpdate (other phases are Update's). Registers the
/// frame hooks on first use.
FrameList& ListFor(FramePhase phase);

/// A Disposable that kills node; it does not keep the node alive.
Disposable KillHandle(const std::shared_ptr<FrameNode>& node);

/// A node that emits into one observer.
template <class T>
class ObserverNode : public FrameNode {
 public:
  explicit ObserverNode(ObserverPtr<T> observer) : observer_(std::move(observer)) {}

 protected:
  void Emit(const T& value) {
    if (Alive()) observer_->OnNext(value);
  }
  /// Kills the node and completes its observer (busy, so the observer outlives the call).
  void Complete() {
    if (!Alive()) return;
    RunBusy([&] {
      Kill();
      observer_->OnCompleted();
    });
  }
  void Release() override { observer_.reset(); }

  ObserverPtr<T> observer_;
};

/// Binds a node to a lifetime: `onEnd` runs when it ends while the node lives; unbinds on release.
/// An owning binding keeps the node alive (for nodes in no frame list).
class LifetimeBinding {
 public:
  template <class Node>
  void Bind(const Lifetime& lifetime, const std::shared_ptr<Node>& node, void (Node::*onEnd)(), bool owning = false) {
    lifetime_ = lifetime;
    int id = 0;
    if (owning) {
      id = lifetime.OnEnd([node, onEnd] {
        if (node->Alive()) ((*node).*onEnd)();
      });
    } else {
      std::weak_ptr<Node> weak = node;
      id = lifetime.OnEnd([weak, onEnd] {
        if (auto n = weak.lock(); n && n->Alive()) ((*n).*onEnd)();
      });
    }
    // The callback may already have run (an ended lifetime) and released the node.
    if (node->Alive())
      id_ = id;
    else
      lifetime_ = Lifetime();
  }
  void Unbind() {
    lifetime_.RemoveOnEnd(id_);
    lifetime_ = Lifetime();
    id_ = 0;
  }

 private:
  Lifetime lifetime_;
  int id_ = 0;
};

}  // namespace engine::rx::detail
