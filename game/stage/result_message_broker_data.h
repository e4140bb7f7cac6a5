// The message that ends a stage, sent over the process-wide message broker.
#pragma once

namespace Vorn {

/// Why a run was lost; None on a win, and on a stage that cannot be played at all.
enum class FailureCause { None, Fell, HitByBall, Stuck };

/// Published by the goal (true), the dead area, the iron ball and a stuck character (false);
/// the scene that runs the stage takes the first one and ignores the rest.
struct ResultMessageBrokerData {
  bool IsSuccess = false;
  /// What ended a lost run, so that the failure screen can say it.
  FailureCause Cause = FailureCause::None;
};

}  // namespace Vorn
