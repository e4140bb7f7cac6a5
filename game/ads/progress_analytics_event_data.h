// One kind of game-analytics event: a design event's identifier or a progression event's parts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/analytics/game_event_analytics.h"

namespace Vorn {

/// Immutable. Status Undefined marks a design event (identifier in Value()); Start, Complete
/// and Fail mark progression events (the first one or two identifier parts in Values()).
class ProgressAnalyticsEventData {
 public:
  /// A progression event (or any status) with these parts; no Value().
  ProgressAnalyticsEventData(platform::ProgressionStatus status, std::vector<std::string> values);
  /// A design event: status Undefined and Value() = values joined with ":".
  explicit ProgressAnalyticsEventData(const std::vector<std::string>& values);

  platform::ProgressionStatus Status() const { return status_; }
  /// The design event's identifier; absent for a progression event.
  const std::optional<std::string>& Value() const { return value_; }
  const std::vector<std::string>& Values() const { return values_; }

  // The predefined events, made on first use.
  static const ProgressAnalyticsEventData& StageStart();   ///< Start, ["Stage"]
  static const ProgressAnalyticsEventData& StageFailed();  ///< Fail, ["Stage"]
  static const ProgressAnalyticsEventData& StageClear();   ///< Complete, ["Stage"]
  static const ProgressAnalyticsEventData& Reset();        ///< design "Reset"
  static const ProgressAnalyticsEventData& Skip();         ///< design "Skip"

 private:
  platform::ProgressionStatus status_;
  std::optional<std::string> value_;
  std::vector<std::string> values_;
};

}  // namespace Vorn
