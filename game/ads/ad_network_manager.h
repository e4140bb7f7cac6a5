// The game's one contact with the ad-mediation SDK: banner, interstitial and rewarded video,
// the callers' completion callbacks, the full-screen flag and the ad event log.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/rx/disposable.h"
#include "framework/core/singleton_class.h"
#include "platform/ads/ad_network.h"
#include "platform/analytics/game_event_analytics.h"

namespace Vorn {

/// Plain singleton (Instance(), dropped by the engine reset); tests may also make their own. It
/// talks only to the platform::AdNetwork that boot handed in with SetNetwork; without one every
/// ad reads as unavailable. Every event handler first appends
/// its line to the event log (DebutText), then calls the stored callbacks; callbacks are
/// forgotten before they run, so a callback may start the next ad. Main thread only.
class AdNetworkManager : public KQ::SingletonClass<AdNetworkManager> {
 public:
  using Callback = std::function<void()>;
  /// Receives one ad action for analytics. Main thread only.
  using AdEventReporter = std::function<void(platform::AdAction, platform::AdType)>;

  /// The production application key of the ad-mediation SDK (a build setting).
  static const std::string AppKey;
  /// The key used in debug mode (a build setting).
  static const std::string TestAppKey;
  /// Seconds from a failed load to the next try.
  static constexpr double kRetrySeconds = 2.0;

  AdNetworkManager();
  ~AdNetworkManager();
  AdNetworkManager(const AdNetworkManager&) = delete;
  AdNetworkManager& operator=(const AdNetworkManager&) = delete;

  /// Boot: the network to talk to (the desktop test network, a test double, a phone binding).
  /// Drops the subscriptions to the previous one; Initialize subscribes to this one.
  void SetNetwork(std::shared_ptr<platform::AdNetwork> network);
  platform::AdNetwork* Network() const { return network_.get(); }
  /// Where ad actions are reported: ProgressAnalyticsManager::NewAdEvent, which records them also
  /// before game analytics has started, unless replaced (tests record them).
  void SetEventReporter(AdEventReporter reporter);

  /// Starts the SDK (the test key in debug mode), subscribes the handlers, asks for the first
  /// interstitial. Once at start-up.
  void Initialize();
  /// Clears the event log and asks for a standard banner at the bottom; onCompleted runs on every
  /// banner load from then on.
  void LoadBanner(Callback onCompleted = nullptr);
  /// Display / hide the banner; nothing before a banner has loaded.
  void ShowBanner();
  void HideBanner();
  void DeleteBanner();
  /// Hides the banner and keeps every banner hidden for the rest of the run: ShowBanner does
  /// nothing and a banner that loads later (a slow fill, a retry) is hidden (the debug HideAd).
  void KeepBannerHidden();
  bool IsBannerKeptHidden() const { return isBannerKeptHidden_; }
  /// Shows the ready interstitial; with none ready, onError runs before this returns.
  void ShowInterstitial(Callback onInterstialClosed, Callback onError);
  /// Shows the available rewarded video; with none, onError runs before this returns. A second
  /// call replaces all three stored callbacks.
  void ShowRewardVideo(Callback onRewardGet, Callback onError, Callback onRewardClosed);
  void OnApplicationPause(bool isPaused);
  void InitDebugLog();
  /// Appends text and "\n" to the event log.
  void DebugLog(const std::string& text);

  /// The ad event log: one line per SDK event since the last ad request.
  const std::string& DebutText() const { return debutText_; }
  void SetDebutText(std::string text) { debutText_ = std::move(text); }
  bool IsRewardShowing() const { return isRewardShowing_; }
  bool IsInterstitialShowing() const { return isInterstitialShowing_; }
  /// A rewarded video or an interstitial is on screen (from the show request to its close or failure).
  bool IsFullScreenAdShowing() const { return isRewardShowing_ || isInterstitialShowing_; }
  /// The network reports a rewarded video available.
  bool IsRewardVideoValid() const;
  /// The network reports an interstitial ready.
  bool IsInterstitialValid() const;
  bool IsCompletedLoadBanner() const { return isCompletedLoadBanner_; }

  /// Sandboxes and tests without an ad network stand in for the show and close events here.
  void SetRewardShowing(bool showing) { isRewardShowing_ = showing; }
  void SetInterstitialShowing(bool showing) { isInterstitialShowing_ = showing; }

  /// Back to a fresh manager without a network: subscriptions, retries and callbacks dropped.
  void Reset();

 private:
  void Subscribe();
  void Report(platform::AdAction action, platform::AdType type);
  void RetryAfterDelay(std::function<void()> load);
  void CancelRetries();
  static void Call(Callback callback);

  void OnRewardedOpened();
  void OnRewardedClosed();
  void OnRewardedAvailabilityChanged(bool available);
  void OnRewardedStarted();
  void OnRewardedEnded();
  void OnRewardedRewarded(const platform::AdPlacement& placement);
  void OnRewardedShowFailed(const platform::AdError& error);
  void OnRewardedClicked(const platform::AdPlacement& placement);
  void OnInterstitialReady();
  void OnInterstitialLoadFailed(const platform::AdError& error);
  void OnInterstitialOpened();
  void OnInterstitialShowSucceeded();
  void OnInterstitialShowFailed(const platform::AdError& error);
  void OnInterstitialClicked();
  void OnInterstitialClosed();
  void OnBannerLoaded();
  void OnBannerLoadFailed(const platform::AdError& error);
  void OnBannerClicked();
  void OnBannerScreenPresented();
  void OnBannerScreenDismissed();
  void OnBannerLeftApplication();

  std::shared_ptr<platform::AdNetwork> network_;
  bool isBannerKeptHidden_ = false;
  AdEventReporter reporter_;
  engine::rx::CompositeDisposable subscriptions_;
  std::map<int, engine::rx::Disposable> retries_;
  int nextRetryId_ = 1;

  Callback onRewardGet_;
  Callback onRewardError_;
  Callback onRewardClosed_;
  Callback onInterstitialError_;
  Callback onInterstitialClosed_;
  Callback onBannerLoaded_;
  bool isCompletedLoadBanner_ = false;
  bool isRewardShowing_ = false;
  bool isInterstitialShowing_ = false;
  std::string debutText_;
};

}  // namespace Vorn
