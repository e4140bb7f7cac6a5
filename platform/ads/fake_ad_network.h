// A scriptable ad network for tests: records every call and sends events when the test says so.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/ad_network.h"

namespace platform {

/// Test double of AdNetwork. Calls are recorded by name ("Init:<key>", "LoadBanner:Bottom",
/// "ShowInterstitial" ...); availability and readiness are what the test sets; nothing is sent
/// unless the test calls a Send method, which delivers at once (the test stands for the SDK's
/// main-thread queue). Main thread only.
class FakeAdNetwork final : public AdNetwork {
 public:
  FakeAdNetwork() = default;

  std::string NetworkName() const override { return "fake"; }
  void SetClientSideCallbacks(bool enabled) override;
  void Init(const std::string& appKey) override;
  void ShouldTrackNetworkState(bool enabled) override;
  void ValidateIntegration() override;
  void OnApplicationPause(bool isPaused) override;
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() const override { return interstitialIsReady_; }
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  void SetRewardedVideoAvailable(bool available) { rewardedAvailable_ = available; }
  void SetInterstitialReady(bool ready) { interstitialIsReady_ = ready; }

  /// Every call so far, oldest first.
  const std::vector<std::string>& Calls() const { return calls_; }
  /// How many calls had exactly this text.
  int CountOf(const std::string& call) const;
  void ClearCalls() { calls_.clear(); }

  void SendRewardedVideoAdOpened() { rewardedOpened_.OnNext({}); }
  void SendRewardedVideoAdClosed() { rewardedClosed_.OnNext({}); }
  void SendRewardedVideoAvailabilityChanged(bool available) { rewardedAvailability_.OnNext(available); }
  void SendRewardedVideoAdStarted() { rewardedStarted_.OnNext({}); }
  void SendRewardedVideoAdEnded() { rewardedEnded_.OnNext({}); }
  void SendRewardedVideoAdRewarded(const AdPlacement& placement) { rewardedRewarded_.OnNext(placement); }
  void SendRewardedVideoAdShowFailed(const AdError& error) { rewardedShowFailed_.OnNext(error); }
  void SendRewardedVideoAdClicked(const AdPlacement& placement) { rewardedClicked_.OnNext(placement); }
  void SendInterstitialAdReady() { interstitialReady_.OnNext({}); }
  void SendInterstitialAdLoadFailed(const AdError& error) { interstitialLoadFailed_.OnNext(error); }
  void SendInterstitialAdShowSucceeded() { interstitialShowSucceeded_.OnNext({}); }
  void SendInterstitialAdShowFailed(const AdError& error) { interstitialShowFailed_.OnNext(error); }
  void SendInterstitialAdClicked() { interstitialClicked_.OnNext({}); }
  void SendInterstitialAdOpened() { interstitialOpened_.OnNext({}); }
  void SendInterstitialAdClosed() { interstitialClosed_.OnNext({}); }
  void SendBannerAdLoaded() { bannerLoaded_.OnNext({}); }
  void SendBannerAdLoadFailed(const AdError& error) { bannerLoadFailed_.OnNext(error); }
  void SendBannerAdClicked() { bannerClicked_.OnNext({}); }
  void SendBannerAdScreenPresented() { bannerScreenPresented_.OnNext({}); }
  void SendBannerAdScreenDismissed() { bannerScreenDismissed_.OnNext({}); }
  void SendBannerAdLeftApplication() { bannerLeftApplication_.OnNext({}); }

 private:
  bool rewardedAvailable_ = false;
  bool interstitialIsReady_ = false;
  std::vector<std::string> calls_;
};

}  // namespace platform
