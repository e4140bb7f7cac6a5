// The message that ends a stage, sent over the process-wide message broker.
#pragma once

namespace Vorn {

/// Published by the goal (true), the dead area, the iron ball and a stuck character (false);
/// the scene that runs the stage takes the first one and ignores the rest.
struct ResultMessageBrokerData {
  bool IsSuccess = false;
};

}  // namespace Vorn
