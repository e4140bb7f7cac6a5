// Cancellation token registration.
#include "engine/task/cancellation.h"

namespace engine::task {

rx::Disposable CancellationToken::Register(std::function<void()> callback) const {
  if (!lifetime_.IsValid()) return {};
  if (lifetime_.IsEnded()) {
    callback();
    return {};
  }
  int id = lifetime_.OnEnd(std::move(callback));
  return rx::Disposable::Create([lifetime = lifetime_, id] { lifetime.RemoveOnEnd(id); });
}

}  // namespace engine::task
