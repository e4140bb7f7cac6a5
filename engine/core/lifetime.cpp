// Lifetime implementation.
#include "engine/core/lifetime.h"

namespace engine {

Lifetime Lifetime::Create() {
  Lifetime l;
  l.state_ = std::make_shared<State>();
  return l;
}

bool Lifetime::IsEnded() const { return state_ && state_->ended; }

int Lifetime::OnEnd(std::function<void()> callback) const {
  if (!state_) return 0;
  if (state_->ended) {
    callback();
    return 0;
  }
  int id = state_->nextId++;
  state_->callbacks.emplace_back(id, std::move(callback));
  return id;
}

void Lifetime::RemoveOnEnd(int id) const {
  if (!state_ || id == 0) return;
  std::erase_if(state_->callbacks, [id](auto& p) { return p.first == id; });
}

void Lifetime::End() const {
  if (!state_ || state_->ended) return;
  state_->ended = true;
  // Keep the state alive while callbacks run: one of them may drop the last owner.
  auto keep = state_;
  // One at a time from the live list, so a callback can still remove a later one.
  while (!keep->callbacks.empty()) {
    auto cb = std::move(keep->callbacks.front().second);
    keep->callbacks.erase(keep->callbacks.begin());
    cb();
  }
}

}  // namespace engine
