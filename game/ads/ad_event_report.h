// Where the ad layer sends the ad actions it reports to analytics.
#pragma once

#include <functional>
#include <string>

namespace Vorn {

/// Ad actions as the game-analytics service names them.
enum class AdEventAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
/// Ad types as the game-analytics service names them.
enum class AdEventType { RewardedVideo, Interstitial, Banner };

/// The names sent as text ("RewardReceived", "RewardedVideo").
std::string ToString(AdEventAction action);
std::string ToString(AdEventType type);

/// Receives one ad action. Main thread only.
using AdEventReporter = std::function<void(AdEventAction, AdEventType)>;

/// The reporter the ad layer uses unless given another: hands the action to the game-analytics
/// manager, which records it whether or not that service has started yet.
void ReportAdEventToAnalytics(AdEventAction action, AdEventType type);

}  // namespace Vorn
