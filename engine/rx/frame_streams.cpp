// The per-phase node lists, their frame hooks, and the frame streams built on them.
#include "engine/rx/frame_streams.h"

#include "engine/core/engine_reset.h"
#include "engine/rx/detail/frame_list.h"

namespace engine::rx {
namespace detail {

void FrameNode::ReleaseOnce() {
  if (released_) return;
  released_ = true;
  Release();
}

void FrameNode::Kill() {
  if (!alive_) return;
  alive_ = false;
  if (busy_ == 0) ReleaseOnce();
}

FrameNode::Busy::~Busy() {
  if (--node.busy_ == 0 && !node.alive_) node.ReleaseOnce();
}

void FrameList::Run() {
  if (running_) return;
  running_ = true;
  bool anyDead = false;
  // By index and with the length fixed up front: ticks may append nodes (they wait a pass), and
  // the vector may move, but each node stays where it is until the compaction below.
  const size_t n = nodes_.size();
  for (size_t i = 0; i < n; ++i) {
    FrameNode* node = nodes_[i].get();
    if (!node->alive_) {
      anyDead = true;
      continue;
    }
    try {
      FrameNode::Busy guard(*node);
      node->Tick();
    } catch (...) {
      // One failing handler must not stop the frame for everyone else; it stays subscribed.
      LogCurrentException();
    }
    anyDead |= !node->alive_;
  }
  if (anyDead) std::erase_if(nodes_, [](const std::shared_ptr<FrameNode>& p) { return !p->alive_; });
  running_ = false;
}

void FrameList::KillAll() {
  // Copy: killing releases payloads whose teardown may subscribe or dispose again.
  auto nodes = nodes_;
  for (auto& n : nodes) n->Kill();
  if (!running_) std::erase_if(nodes_, [](const std::shared_ptr<FrameNode>& p) { return !p->alive_; });
}

namespace {
struct Lists {
  FrameList fixed, update, late;
  Lists() {
    FrameHooks::Add(FramePhase::FixedUpdate, [this] { fixed.Run(); });
    FrameHooks::Add(FramePhase::Update, [this] { update.Run(); });
    FrameHooks::Add(FramePhase::LateUpdate, [this] { late.Run(); });
    EngineReset::Register("engine.frame_streams", [this] {
      fixed.KillAll();
      update.KillAll();
      late.KillAll();
    });
  }
};
}  // namespace

FrameList& ListFor(FramePhase phase) {
  // Never destroyed: subscriptions may be released during static teardown.
  static Lists& lists = *new Lists;
  switch (phase) {
    case FramePhase::FixedUpdate:
      return lists.fixed;
    case FramePhase::LateUpdate:
      return lists.late;
    default:
      return lists.update;
  }
}

Disposable KillHandle(const std::shared_ptr<FrameNode>& node) {
  std::weak_ptr<FrameNode> weak = node;
  return Disposable::Create([weak] {
    if (auto n = weak.lock()) n->Kill();
  });
}

}  // namespace detail

namespace {

class CountNode final : public detail::ObserverNode<int64_t> {
 public:
  using ObserverNode::ObserverNode;
  void Tick() override { Emit(count_++); }

 private:
  int64_t count_ = 0;
};

class GatedNode final : public detail::ObserverNode<Unit> {
 public:
  GatedNode(ObserverPtr<Unit> o, std::function<bool()> isActive)
      : ObserverNode(std::move(o)), isActive_(std::move(isActive)) {}
  void Tick() override {
    if (!isActive_ || isActive_()) Emit(Unit{});
  }
  void End() { Complete(); }
  detail::LifetimeBinding binding;

 private:
  void Release() override {
    binding.Unbind();
    isActive_ = nullptr;
    ObserverNode::Release();
  }
  std::function<bool()> isActive_;
};

class EndNode final : public detail::ObserverNode<Unit> {
 public:
  using ObserverNode::ObserverNode;
  void Tick() override {}
  void End() {
    RunBusy([&] {
      Emit(Unit{});
      Complete();
    });
  }
  detail::LifetimeBinding binding;

 private:
  void Release() override {
    binding.Unbind();
    ObserverNode::Release();
  }
};

Observable<int64_t> CountStream(FramePhase phase) {
  return Observable<int64_t>([phase](ObserverPtr<int64_t> o) {
    auto node = std::make_shared<CountNode>(std::move(o));
    detail::ListFor(phase).Add(node);
    return detail::KillHandle(node);
  });
}

}  // namespace

Observable<int64_t> EveryUpdate() { return CountStream(FramePhase::Update); }
Observable<int64_t> EveryLateUpdate() { return CountStream(FramePhase::LateUpdate); }
Observable<int64_t> EveryFixedUpdate() { return CountStream(FramePhase::FixedUpdate); }

Observable<Unit> FrameStreamOf(FramePhase phase, const Lifetime& lifetime, std::function<bool()> isActive) {
  return Observable<Unit>([phase, lifetime, isActive](ObserverPtr<Unit> o) {
    auto node = std::make_shared<GatedNode>(std::move(o), isActive);
    detail::ListFor(phase).Add(node);
    node->binding.Bind(lifetime, node, &GatedNode::End);
    return detail::KillHandle(node);
  });
}

Observable<Unit> OnEndAsObservable(const Lifetime& lifetime) {
  return Observable<Unit>([lifetime](ObserverPtr<Unit> o) {
    // Not in a frame list: it waits for the lifetime alone.
    auto node = std::make_shared<EndNode>(std::move(o));
    node->binding.Bind(lifetime, node, &EndNode::End, /*owning=*/true);
    return detail::KillHandle(node);
  });
}

}  // namespace engine::rx
