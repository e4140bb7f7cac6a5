// A process-wide bus of messages keyed by their type.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/rx/observable.h"

namespace engine::rx {

/// Delivers each published message to the current subscribers of its exact type, synchronously
/// and in subscription order. Main thread only.
class MessageBroker {
 public:
  /// The process-wide broker; lives until exit.
  static MessageBroker& Default();

  /// Sends message to every current Receive<T>() subscriber; nothing happens without one.
  template <class T>
  void Publish(const T& message) {
    auto it = subjects_.find(std::type_index(typeid(T)));
    if (it != subjects_.end()) static_cast<Subject<T>*>(it->second.get())->OnNext(message);
  }

  /// Drops every subject: existing subscribers hear nothing more (the engine reset calls it).
  void Clear();

  /// All messages of type T published after subscription. Never completes.
  template <class T>
  Observable<T> Receive() {
    auto& slot = subjects_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new Subject<T>(), [](void* p) { delete static_cast<Subject<T>*>(p); });
    return static_cast<Subject<T>*>(slot.get())->AsObservable();
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> subjects_;
};

}  // namespace engine::rx
