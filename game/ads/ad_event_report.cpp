// The ad layer's link to game analytics.
#include "game/ads/ad_event_report.h"

#include <array>

#include "engine/core/log.h"

namespace Vorn {
namespace {
constexpr std::array<const char*, 6> kActionNames{"Clicked",        "Show",    "FailedShow",
                                                  "RewardReceived", "Request", "Loaded"};
constexpr std::array<const char*, 3> kTypeNames{"RewardedVideo", "Interstitial", "Banner"};
}  // namespace

std::string ToString(AdEventAction action) { return kActionNames.at(static_cast<size_t>(action)); }
std::string ToString(AdEventType type) { return kTypeNames.at(static_cast<size_t>(type)); }

void ReportAdEventToAnalytics(AdEventAction action, AdEventType type) {
  // Until the game-analytics manager is linked in, the action goes to the log so it is not lost.
  engine::Log::Info("Ad event " + ToString(action) + " " + ToString(type));
}

}  // namespace Vorn
