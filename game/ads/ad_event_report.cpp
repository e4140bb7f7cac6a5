// The ad layer's link to game analytics.
#include "game/ads/ad_event_report.h"

#include <array>

#include "game/ads/progress_analytics_manager.h"
#include "platform/analytics/game_analytics.h"

namespace Vorn {
namespace {
// Uses an ad action's or ad type's enum value as an index into fixed tables, giving either its
// text or the platform enum that goes on to ProgressAnalyticsManager. The tables must keep the
// order of the enums: FailedShow has the value 2, so it reads the third entry.
constexpr std::array<const char*, 6> kActionNames{"Clicked",        "Show",    "FailedShow",
                                                  "RewardReceived", "Request", "Loaded"};
constexpr std::array<const char*, 3> kTypeNames{"RewardedVideo", "Interstitial", "Banner"};
}  // namespace

// at() checks the index, so a value cast from outside the enum throws std::out_of_range instead of
// reading past the table.
std::string ToString(AdEventAction action) { return kActionNames.at(static_cast<size_t>(action)); }
std::string ToString(AdEventType type) { return kTypeNames.at(static_cast<size_t>(type)); }

void ReportAdEventToAnalytics(AdEventAction action, AdEventType type) {
  // In the order of AdEventAction and AdEventType.
  static constexpr std::array<platform::AdAction, 6> kActions{
      platform::AdAction::Clicked,        platform::AdAction::Show,    platform::AdAction::FailedShow,
      platform::AdAction::RewardReceived, platform::AdAction::Request, platform::AdAction::Loaded};
  static constexpr std::array<platform::AdType, 3> kTypes{platform::AdType::RewardedVideo,
                                                          platform::AdType::Interstitial, platform::AdType::Banner};
  // Both lookups finish before the call, so a value out of range throws and nothing is recorded.
  ProgressAnalyticsManager::NewAdEvent(kActions.at(static_cast<size_t>(action)), kTypes.at(static_cast<size_t>(type)));
}

}  // namespace Vorn
