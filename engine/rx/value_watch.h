// Watching a value once per frame and streaming its changes.
#pragma once

#include <type_traits>

#include "engine/core/lifetime.h"
#include "engine/rx/detail/frame_list.h"
#include "engine/rx/observable.h"

namespace engine::rx {
namespace detail {

template <class T, class F>
class ValueWatchNode final : public ObserverNode<T> {
 public:
  ValueWatchNode(ObserverPtr<T> o, F getter) : ObserverNode<T>(std::move(o)), getter_(std::move(getter)) {}
  void First() {
    this->RunBusy([&] {
      last_ = getter_();
      this->Emit(last_);
    });
  }
  void Tick() override {
    T now = getter_();
    if (now == last_) return;
    last_ = std::move(now);
    this->Emit(last_);
  }
  void End() { this->Complete(); }
  LifetimeBinding binding;

 private:
  void Release() override {
    binding.Unbind();
    ObserverNode<T>::Release();
  }
  F getter_;
  T last_{};
};

}  // namespace detail

/// Emits getter() at once, inside Subscribe, and then, checked once per frame in the Update
/// phase, every value that differs (operator==) from the last one emitted. Completes when
/// `lifetime` ends (at once, without a value, if it has ended). The getter is called on the main
/// thread only while the lifetime lasts.
template <class F>
Observable<std::decay_t<std::invoke_result_t<F&>>> EveryValueChanged(const Lifetime& lifetime, F getter) {
  using T = std::decay_t<std::invoke_result_t<F&>>;
  return Observable<T>([lifetime, getter = std::move(getter)](ObserverPtr<T> o) {
    using Node = detail::ValueWatchNode<T, F>;
    auto node = std::make_shared<Node>(std::move(o), getter);
    node->binding.Bind(lifetime, node, &Node::End);
    if (!node->Alive()) return Disposable();
    detail::ListFor(FramePhase::Update).Add(node);
    Disposable handle = detail::KillHandle(node);
    node->First();
    return handle;
  });
}

}  // namespace engine::rx
