// ProgressAnalyticsEventData and the predefined events.
#include "game/ads/progress_analytics_event_data.h"

namespace Vorn {

using platform::ProgressionStatus;

ProgressAnalyticsEventData::ProgressAnalyticsEventData(ProgressionStatus status, std::vector<std::string> values)
    : status_(status), values_(std::move(values)) {}

ProgressAnalyticsEventData::ProgressAnalyticsEventData(const std::vector<std::string>& values)
    : status_(ProgressionStatus::Undefined), values_(values) {
  std::string joined;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) joined += ':';
    joined += values[i];
  }
  value_ = std::move(joined);
}

const ProgressAnalyticsEventData& ProgressAnalyticsEventData::StageStart() {
  static const ProgressAnalyticsEventData e(ProgressionStatus::Start, {"Stage"});
  return e;
}
const ProgressAnalyticsEventData& ProgressAnalyticsEventData::StageFailed() {
  static const ProgressAnalyticsEventData e(ProgressionStatus::Fail, {"Stage"});
  return e;
}
const ProgressAnalyticsEventData& ProgressAnalyticsEventData::StageClear() {
  static const ProgressAnalyticsEventData e(ProgressionStatus::Complete, {"Stage"});
  return e;
}
const ProgressAnalyticsEventData& ProgressAnalyticsEventData::Reset() {
  static const ProgressAnalyticsEventData e(std::vector<std::string>{"Reset"});
  return e;
}
const ProgressAnalyticsEventData& ProgressAnalyticsEventData::Skip() {
  static const ProgressAnalyticsEventData e(std::vector<std::string>{"Skip"});
  return e;
}

}  // namespace Vorn
