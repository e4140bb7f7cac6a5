// The game-analytics SDK's contract: design, progression and ad events, custom dimensions and
// remote configuration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace platform {

/// Status of a progression event, with the SDK's values.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
/// What happened to an ad, as the SDK names it.
enum class AdAction : int32_t {
  Undefined = 0,
  Clicked = 1,
  Show = 2,
  FailedShow = 3,
  RewardReceived = 4,
  Request = 5,
  Loaded = 6
};
/// The kind of ad, as the SDK names it.
enum class AdType : int32_t {
  Undefined = 0,
  Video = 1,
  RewardedVideo = 2,
  Playable = 3,
  Interstitial = 4,
  OfferWall = 5,
  Banner = 6
};

/// The member's name ("Start", "FailedShow", "RewardedVideo"); "" for a value that is no member.
std::string_view ToString(ProgressionStatus status);
std::string_view ToString(AdAction action);
std::string_view ToString(AdType type);

/// One game-analytics service. Chosen at boot (desktop file-and-upload service, or a test
/// double) and handed to the game. Calls come from the main thread; sends never block on I/O
/// and may throw only where an SDK would (the game guards every send).
class GameEventAnalytics {
 public:
  virtual ~GameEventAnalytics() = default;

  /// Number of platforms in the service's settings, each with a build string.
  virtual std::size_t PlatformCount() const = 0;
  /// Sets the build string of platform index (0 .. PlatformCount()-1).
  virtual void SetBuild(std::size_t platform, const std::string& build) = 0;
  /// Starts the service. Remote configuration arrives later, announced by OnRemoteConfigsUpdated.
  virtual void Initialize() = 0;
  virtual void SetCustomDimension01(const std::string& dimension) = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  /// A progression event of one to three identifier parts (absent parts are not sent).
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                   const std::optional<std::string>& progression02 = std::nullopt,
                                   const std::optional<std::string>& progression03 = std::nullopt) = 0;
  /// An ad event; accepted before Initialize too.
  virtual void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                          const std::string& adPlacement) = 0;
  /// Whether remote configuration has been received.
  virtual bool IsRemoteConfigsReady() const = 0;
  /// A remote value as text, or defaultValue when the key is unknown or nothing arrived.
  virtual std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const = 0;
  /// Emits on the main thread, on a later frame, whenever remote values arrive or change.
  virtual engine::rx::Observable<engine::rx::Unit> OnRemoteConfigsUpdated() = 0;
  /// Starts forwarding the ad-mediation SDK's impression revenue data to this service.
  virtual void SubscribeAdImpressions() = 0;
};

}  // namespace platform
