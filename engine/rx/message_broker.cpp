// The process-wide message broker instance.
#include "engine/rx/message_broker.h"

namespace engine::rx {

MessageBroker& MessageBroker::Default() {
  // Never destroyed: subscribers' teardown must not run during static destruction.
  static MessageBroker* broker = new MessageBroker;
  return *broker;
}

}  // namespace engine::rx
