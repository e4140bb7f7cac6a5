// The ad-mediation SDK as the game sees it: start-up, banner, interstitial and rewarded video,
// and the events it reports back.
#pragma once

#include <string>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace platform {

/// Why an ad did not load or show: the network's integer code and its description text.
struct AdError {
  int code = 0;
  std::string description;
};

/// The placement a reward was granted for: its name and the reward's name and amount.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

/// Banner formats of the SDK; only the standard 320 x 50 one is used.
enum class BannerSize { Standard };
enum class BannerPosition { Top, Bottom };

/// The ad-mediation SDK's contract. Implementations: the desktop test network (a visible test
/// mode, DesktopAdNetwork) and a scriptable double for tests (FakeAdNetwork); a phone binding
/// would be a third. Every call and every event is on the main thread. Events never arrive inside
/// the call that caused them: they come in a later frame phase (as the SDKs post them to the main
/// thread), so a handler may call back into the network freely.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// The identifier the game-analytics service uses for this ad-mediation SDK; ad events carry
  /// it. A binding of a real SDK returns the value that service documents for it; stand-ins
  /// return a neutral name of their own, so their events are never booked as a real network's.
  virtual std::string NetworkName() const = 0;

  /// Rewards are granted on the device, without a server callback.
  virtual void SetClientSideCallbacks(bool enabled) = 0;
  /// Starts the SDK with the application key. Loads before this fail.
  virtual void Init(const std::string& appKey) = 0;
  virtual void ShouldTrackNetworkState(bool enabled) = 0;
  /// The SDK's self-check; writes its findings to the log.
  virtual void ValidateIntegration() = 0;
  /// The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool isPaused) = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows the loaded rewarded video; reports show-failed when none is available.
  virtual void ShowRewardedVideo() = 0;

  virtual bool IsInterstitialReady() const = 0;
  /// Starts loading an interstitial; ready or load-failed follows.
  virtual void LoadInterstitial() = 0;
  /// Shows the ready interstitial; reports show-failed when none is ready.
  virtual void ShowInterstitial() = 0;

  /// Starts loading a banner at that position; loaded or load-failed follows. A new load replaces
  /// the banner there was.
  virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  // Rewarded video events.
  engine::rx::Observable<engine::rx::Unit> RewardedVideoAdOpened() const { return rewardedOpened_; }
  engine::rx::Observable<engine::rx::Unit> RewardedVideoAdClosed() const { return rewardedClosed_; }
  engine::rx::Observable<bool> RewardedVideoAvailabilityChanged() const { return rewardedAvailability_; }
  engine::rx::Observable<engine::rx::Unit> RewardedVideoAdStarted() const { return rewardedStarted_; }
  engine::rx::Observable<engine::rx::Unit> RewardedVideoAdEnded() const { return rewardedEnded_; }
  engine::rx::Observable<AdPlacement> RewardedVideoAdRewarded() const { return rewardedRewarded_; }
  engine::rx::Observable<AdError> RewardedVideoAdShowFailed() const { return rewardedShowFailed_; }
  engine::rx::Observable<AdPlacement> RewardedVideoAdClicked() const { return rewardedClicked_; }

  // Interstitial events.
  engine::rx::Observable<engine::rx::Unit> InterstitialAdReady() const { return interstitialReady_; }
  engine::rx::Observable<AdError> InterstitialAdLoadFailed() const { return interstitialLoadFailed_; }
  engine::rx::Observable<engine::rx::Unit> InterstitialAdShowSucceeded() const { return interstitialShowSucceeded_; }
  engine::rx::Observable<AdError> InterstitialAdShowFailed() const { return interstitialShowFailed_; }
  engine::rx::Observable<engine::rx::Unit> InterstitialAdClicked() const { return interstitialClicked_; }
  engine::rx::Observable<engine::rx::Unit> InterstitialAdOpened() const { return interstitialOpened_; }
  engine::rx::Observable<engine::rx::Unit> InterstitialAdClosed() const { return interstitialClosed_; }

  // Banner events.
  engine::rx::Observable<engine::rx::Unit> BannerAdLoaded() const { return bannerLoaded_; }
  engine::rx::Observable<AdError> BannerAdLoadFailed() const { return bannerLoadFailed_; }
  engine::rx::Observable<engine::rx::Unit> BannerAdClicked() const { return bannerClicked_; }
  engine::rx::Observable<engine::rx::Unit> BannerAdScreenPresented() const { return bannerScreenPresented_; }
  engine::rx::Observable<engine::rx::Unit> BannerAdScreenDismissed() const { return bannerScreenDismissed_; }
  engine::rx::Observable<engine::rx::Unit> BannerAdLeftApplication() const { return bannerLeftApplication_; }

 protected:
  AdNetwork() = default;
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The push side, for implementations only.
  engine::rx::Subject<engine::rx::Unit> rewardedOpened_;
  engine::rx::Subject<engine::rx::Unit> rewardedClosed_;
  engine::rx::Subject<bool> rewardedAvailability_;
  engine::rx::Subject<engine::rx::Unit> rewardedStarted_;
  engine::rx::Subject<engine::rx::Unit> rewardedEnded_;
  engine::rx::Subject<AdPlacement> rewardedRewarded_;
  engine::rx::Subject<AdError> rewardedShowFailed_;
  engine::rx::Subject<AdPlacement> rewardedClicked_;
  engine::rx::Subject<engine::rx::Unit> interstitialReady_;
  engine::rx::Subject<AdError> interstitialLoadFailed_;
  engine::rx::Subject<engine::rx::Unit> interstitialShowSucceeded_;
  engine::rx::Subject<AdError> interstitialShowFailed_;
  engine::rx::Subject<engine::rx::Unit> interstitialClicked_;
  engine::rx::Subject<engine::rx::Unit> interstitialOpened_;
  engine::rx::Subject<engine::rx::Unit> interstitialClosed_;
  engine::rx::Subject<engine::rx::Unit> bannerLoaded_;
  engine::rx::Subject<AdError> bannerLoadFailed_;
  engine::rx::Subject<engine::rx::Unit> bannerClicked_;
  engine::rx::Subject<engine::rx::Unit> bannerScreenPresented_;
  engine::rx::Subject<engine::rx::Unit> bannerScreenDismissed_;
  engine::rx::Subject<engine::rx::Unit> bannerLeftApplication_;
};

}  // namespace platform
