// The desktop's ad network: a visible test mode, the way ad SDKs ship one, that keeps the SDK's
// contract (timing in frame time, events on the main thread, fill and failures on request).
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/test_ad_script.h"

namespace platform {

/// A rectangle in screen points (pixels from the bottom-left, y up, as touches are): its
/// bottom-left corner and size.
struct AdRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

/// Which full-screen ad covers the game.
enum class TestAdCover { None, Interstitial, RewardedVideo };

/// What the test network shows this frame, in screen points of a given screen. The drawing and
/// the touch routing both read it, so what is seen is what can be pressed.
struct TestAdView {
  bool bannerVisible = false;
  AdRect banner;
  TestAdCover cover = TestAdCover::None;
  bool closeButtonVisible = false;
  AdRect closeButton;
  /// Rewarded video: whole seconds left of the countdown (0 once it has run out).
  int countdownSeconds = 0;
};

/// The test network. It draws itself over everything (banner at the bottom centre, full-screen
/// creatives with a close button) and, while a full-screen ad is up, takes every touch through
/// engine::Input's capture. Construct it after the engine has booted or before; it hooks into
/// the frame (input, update, render overlay) for its lifetime. Main thread only.
///
/// Timing, all in engine frame time: the banner loads kBannerLoadFrames frames after its request;
/// an interstitial kFullScreenLoadSeconds after its request; a rewarded video loads by itself
/// after Init and again after every close or show failure (after a failed load it tries again
/// kRewardedRetrySeconds later). The interstitial's close button appears after
/// kInterstitialCloseDelaySeconds; the rewarded video counts down kRewardedCountdownSeconds, then
/// grants the reward and offers its close button. Slow loads take kSlowLoadSeconds.
///
/// Event order: interstitial opened, show succeeded ... closed; rewarded opened, availability
/// false, started ... ended, rewarded ... closed (rewarded after closed with `rewardlate`). A show
/// failure is never followed by a closed event.
class DesktopAdNetwork final : public AdNetwork {
 public:
  static constexpr int kBannerLoadFrames = 5;
  static constexpr double kFullScreenLoadSeconds = 1.0;
  static constexpr double kSlowLoadSeconds = 6.0;
  static constexpr double kRewardedRetrySeconds = 5.0;
  static constexpr double kInterstitialCloseDelaySeconds = 2.0;
  static constexpr double kRewardedCountdownSeconds = 5.0;
  /// Banner size in reference pixels (scaled by screen height / kReferenceHeight).
  static constexpr float kBannerWidth = 320.0f;
  static constexpr float kBannerHeight = 50.0f;
  static constexpr float kReferenceHeight = 750.0f;

  // Error codes, the mediation SDK's own where it has one.
  static constexpr int kErrorNotInitialised = 508;
  static constexpr int kErrorNoFill = 509;
  static constexpr int kErrorLoadFailed = 510;
  static constexpr int kErrorNoAdToShow = 1023;
  static constexpr int kErrorShowFailed = 1036;
  static constexpr int kErrorAdShowing = 1037;

  /// The placement the rewarded video grants.
  static constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";
  static constexpr const char* kRewardName = "Virtual Item";
  static constexpr int kRewardAmount = 1;

  /// Without a script, Init reads it from VORN_ADS or the data folder (TestAdScript::FromEnvironment).
  explicit DesktopAdNetwork(std::optional<TestAdScript> script = std::nullopt);
  ~DesktopAdNetwork() override;

  /// A test network, not a real one: analytics must not book its impressions as real revenue.
  std::string NetworkName() const override { return "desktop-test"; }
  void SetClientSideCallbacks(bool enabled) override;
  void Init(const std::string& appKey) override;
  void ShouldTrackNetworkState(bool enabled) override;
  void ValidateIntegration() override;
  void OnApplicationPause(bool isPaused) override;

  bool IsRewardedVideoAvailable() const override;
  void ShowRewardedVideo() override;
  bool IsInterstitialReady() const override;
  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void LoadBanner(BannerSize size, BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  const TestAdScript& Script() const { return script_; }
  bool IsInitialized() const { return initialized_; }
  /// What is on a screen of that size now.
  TestAdView View(int screenWidth, int screenHeight) const;
  /// The view for the live screen (engine::Screen).
  TestAdView View() const;

 private:
  enum class Load { None, Loading, Loaded, Waiting };

  void Post(std::function<void()> event);
  void OnInput();
  void OnUpdate();
  void Deliver();
  void StartRewardedLoad(double delaySeconds);
  void CloseCover();
  double LoadSeconds() const;
  bool LoadFails() const;
  AdError LoadError() const;

  TestAdScript script_;
  bool scriptGiven_ = false;
  bool initialized_ = false;
  bool clientSideCallbacks_ = false;
  bool trackNetworkState_ = false;
  bool paused_ = false;

  Load banner_ = Load::None;
  int64_t bannerDueFrame_ = 0;
  bool bannerDisplayed_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;

  Load interstitial_ = Load::None;
  double interstitialDue_ = 0;

  Load rewarded_ = Load::None;
  double rewardedDue_ = 0;  // load completes, or (Waiting) the next load starts

  TestAdCover cover_ = TestAdCover::None;
  double coverStart_ = 0;
  bool countdownDone_ = false;
  bool rewardSent_ = false;

  // The finger pressing the full-screen ad or the banner, and whether it began on the close button.
  int pressFinger_ = -1;
  bool pressOnClose_ = false;
  int bannerFinger_ = -1;

  std::vector<std::function<void()>> pending_;
  int inputHook_ = 0;
  int updateHook_ = 0;
  int overlayHook_ = 0;
};

}  // namespace platform
