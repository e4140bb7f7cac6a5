// The game's reports to the game-analytics service: design, progression and ad events, and the
// interstitial interval from its remote configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/progress_analytics_event_data.h"
#include "platform/analytics/game_event_analytics.h"

namespace Vorn {

/// Static; talks only to the service boot installed. Design and progression events are dropped
/// until Initialize(); ad events are not. Every call into the service is guarded: an exception
/// is written with KQDebug::LogError (and once per run to the engine log) and the caller goes
/// on. Without a service every call does nothing. Main thread only.
class ProgressAnalyticsManager {
 public:
  static constexpr int32_t kDefaultInterstitialIntervalSeconds = 60;
  static constexpr const char* kAdIntervalKey = "AdInterval";
  /// The network name ad events carry while no ad network is installed (no ad event comes then
  /// but from a test). With one, it is the binding's AdNetwork::NetworkName().
  static constexpr const char* kNoAdNetworkName = "none";
  static constexpr const char* kAdPlacement = "DefaultPlacement";

  /// Boot hands the chosen service in (null takes it away); the state goes back to the start.
  static void SetService(std::shared_ptr<platform::GameEventAnalytics> service);
  /// The installed service, or null.
  static platform::GameEventAnalytics* Service();

  static bool IsInitialized();
  /// "AdInterval" of the remote configuration once received, else 60.
  static int32_t InterstitialIntervalSeconds();

  /// Build strings, start, subscription to remote configuration, dimension "Release",
  /// impression forwarding; in that order.
  static void Initialize();
  /// Sets every platform's build string to "1.0".
  static void UpdateBuildNumber();
  static void SetDimension(const std::string& dimension);
  /// The design event "Boot".
  static void SendBootEvent();
  static void SendDesignEvent(const std::string& value);
  /// SendEvent(data, param in decimal).
  static void SendEvent(const ProgressAnalyticsEventData& data, int param);
  /// A design event "Value:param" (or "Value"), or a progression event of the data's one or two
  /// parts plus param; three or more parts are refused with "Progress Count is over!".
  static void SendEvent(const ProgressAnalyticsEventData& data, const std::optional<std::string>& param = std::nullopt);
  static void SendProgressionEvent(platform::ProgressionStatus status, const std::string& progress01,
                                   const std::optional<std::string>& progress02 = std::nullopt,
                                   const std::optional<std::string>& progress03 = std::nullopt);
  /// An ad event with the network name and "DefaultPlacement", also before Initialize; in debug
  /// mode an information line naming action and type goes to the engine log first.
  static void NewAdEvent(platform::AdAction adAction, platform::AdType adType);
  /// The service's remote configuration arrived or changed: reads "AdInterval" (60 when it does
  /// not parse as a 32-bit integer).
  static void OnRemoteConfigValueUpdated();
};

}  // namespace Vorn
