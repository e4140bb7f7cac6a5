// The message broker: delivery by exact type, only to current subscribers.
#include "engine/rx/message_broker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine::rx;

namespace {

struct ResultMessage {
  bool isSuccess;
};

TEST(MessageBrokerTest, DeliversByTypeToCurrentSubscribersOnly) {
  auto& broker = MessageBroker::Default();
  broker.Publish(ResultMessage{true});  // nobody listens yet: dropped
  std::vector<std::string> got;
  auto results = broker.Receive<ResultMessage>().Subscribe(
      [&](const ResultMessage& m) { got.push_back(m.isSuccess ? "win" : "lose"); });
  auto numbers = broker.Receive<int>().Subscribe([&](int v) { got.push_back(std::to_string(v)); });
  broker.Publish(ResultMessage{false});
  broker.Publish(42);
  results.Dispose();
  broker.Publish(ResultMessage{true});
  numbers.Dispose();
  EXPECT_EQ(got, (std::vector<std::string>{"lose", "42"}));
}

}  // namespace
