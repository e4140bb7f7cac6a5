// The process-wide message broker instance.
#include "engine/rx/message_broker.h"

#include "engine/core/engine_reset.h"

namespace engine::rx {

MessageBroker& MessageBroker::Default() {
  // Never destroyed: subscribers' teardown must not run during static destruction.
  static MessageBroker* broker = [] {
    EngineReset::Register("engine.message_broker", [] { MessageBroker::Default().Clear(); });
    return new MessageBroker;
  }();
  return *broker;
}

void MessageBroker::Clear() {
  // Subscriptions hold their subject weakly, so dropping the subjects leaves them inert.
  subjects_.clear();
}

}  // namespace engine::rx
