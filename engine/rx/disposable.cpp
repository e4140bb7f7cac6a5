// Disposable, its group, serial and counted forms.
#include "engine/rx/disposable.h"

namespace engine::rx {

Disposable Disposable::Create(std::function<void()> action) {
  auto state = std::make_shared<State>();
  state->action = std::move(action);
  return Disposable(std::move(state));
}

void Disposable::DisposeState(const std::shared_ptr<State>& state) {
  if (!state || state->disposed) return;
  state->disposed = true;
  // Move everything out first: the action may drop the last handle or dispose us again.
  auto keep = state;
  auto action = std::move(keep->action);
  keep->action = nullptr;
  auto bindings = std::move(keep->bindings);
  keep->bindings.clear();
  for (auto& [lifetime, id] : bindings) lifetime.RemoveOnEnd(id);
  if (action) action();
}

void Disposable::Dispose() const { DisposeState(state_); }

bool Disposable::IsDisposed() const { return !state_ || state_->disposed; }

const Disposable& Disposable::AddTo(const Lifetime& lifetime) const {
  if (!state_ || state_->disposed || !lifetime.IsValid()) return *this;
  auto state = state_;
  int id = lifetime.OnEnd([state] { DisposeState(state); });
  // id 0: the lifetime had already ended and the callback ran.
  if (id != 0 && !state->disposed) state->bindings.emplace_back(lifetime, id);
  return *this;
}

const Disposable& Disposable::AddTo(CompositeDisposable& group) const {
  group.Add(*this);
  return *this;
}

CompositeDisposable::CompositeDisposable() : items_(std::make_shared<Items>()) {
  state_ = std::make_shared<State>();
  state_->action = [items = items_] {
    auto taken = std::move(items->items);
    items->items.clear();
    for (auto& d : taken) d.Dispose();
  };
}

void CompositeDisposable::Add(const Disposable& d) {
  if (IsDisposed()) {
    d.Dispose();
    return;
  }
  items_->items.push_back(d);
}

void CompositeDisposable::Clear() {
  auto taken = std::move(items_->items);
  items_->items.clear();
  for (auto& d : taken) d.Dispose();
}

size_t CompositeDisposable::Count() const { return items_->items.size(); }

SerialDisposable::SerialDisposable() : slot_(std::make_shared<Slot>()) {
  state_ = std::make_shared<State>();
  state_->action = [slot = slot_] {
    auto old = std::move(slot->current);
    slot->current = Disposable();
    old.Dispose();
  };
}

void SerialDisposable::Set(const Disposable& d) {
  if (IsDisposed()) {
    d.Dispose();
    return;
  }
  auto old = std::move(slot_->current);
  slot_->current = d;
  old.Dispose();
}

Disposable SerialDisposable::Get() const { return slot_->current; }

RefCountDisposable::RefCountDisposable(Disposable wrapped) : counter_(std::make_shared<Counter>()) {
  counter_->wrapped = std::move(wrapped);
}

void RefCountDisposable::Release(const std::shared_ptr<Counter>& c) {
  if (c->wrappedDisposed || !c->primaryDisposed || c->count > 0) return;
  c->wrappedDisposed = true;
  c->wrapped.Dispose();
}

Disposable RefCountDisposable::GetDisposable() const {
  if (counter_->wrappedDisposed) return Disposable::Create(nullptr);
  ++counter_->count;
  return Disposable::Create([c = counter_] {
    --c->count;
    Release(c);
  });
}

void RefCountDisposable::Dispose() const {
  if (counter_->primaryDisposed) return;
  counter_->primaryDisposed = true;
  Release(counter_);
}

bool RefCountDisposable::IsDisposed() const { return counter_->wrappedDisposed; }

void RefCountDisposable::DisposeForce() const {
  if (counter_->wrappedDisposed) return;
  counter_->wrappedDisposed = true;
  counter_->wrapped.Dispose();
}

}  // namespace engine::rx
