// DesktopAdNetwork: the test network's loads, shows and touches, stepped in frame time.
#include "platform/ads/desktop_ad_network.h"

#include <algorithm>
#include <cmath>

#include "engine/core/content_paths.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "platform/ads/detail/test_ad_drawing.h"

namespace platform {
namespace {

using engine::rx::Unit;

// Frame times are sums of 1/60: a hair of tolerance keeps "1 s later" on frame 60, not 61.
constexpr double kTimeEpsilon = 1e-9;

bool Due(double due) { return engine::Time::Now() + kTimeEpsilon >= due; }

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(std::optional<TestAdScript> script)
    : script_(script.value_or(TestAdScript{})), scriptGiven_(script.has_value()) {
  inputHook_ = engine::FrameHooks::Add(
      engine::FramePhase::Input, [this] { OnInput(); }, engine::FramePriority::kAdTouches);
  updateHook_ = engine::FrameHooks::Add(
      engine::FramePhase::Update, [this] { OnUpdate(); }, engine::FramePriority::kAdEvents);
  overlayHook_ = engine::RenderSystem::AddOverlayHook(
      [this](engine::RenderDevice& device) { detail::DrawTestAds(device, View(device.Width(), device.Height())); },
      engine::FramePriority::kAdOverlay,
      // Interstitials and rewarded videos paint the whole screen opaquely (DrawCover).
      [this] { return cover_ != TestAdCover::None; });
}

DesktopAdNetwork::~DesktopAdNetwork() {
  engine::FrameHooks::Remove(inputHook_);
  engine::FrameHooks::Remove(updateHook_);
  engine::RenderSystem::RemoveOverlayHook(overlayHook_);
  // Leave no capture behind: the game would never see a touch again.
  if (cover_ != TestAdCover::None) engine::Input::SetCaptureAll(false);
}

void DesktopAdNetwork::SetClientSideCallbacks(bool enabled) { clientSideCallbacks_ = enabled; }

void DesktopAdNetwork::Init(const std::string& appKey) {
  if (initialized_) return;  // the SDK starts once per process
  if (appKey.empty()) {
    engine::Log::Error("Test ads: Init without an application key; nothing will load");
    return;
  }
  initialized_ = true;
  // Read here, not at construction: the data folder is known once the engine has booted.
  if (!scriptGiven_) script_ = TestAdScript::FromEnvironment(engine::ContentPaths::PersistentData());
  // The key identifies the app to the network; it is not a secret, but its length is enough here.
  engine::Log::Info("Test ads: started (application key of " + std::to_string(appKey.size()) + " characters, script " +
                    ToString(script_) + ")");
  StartRewardedLoad(0.0);
}

void DesktopAdNetwork::ShouldTrackNetworkState(bool enabled) { trackNetworkState_ = enabled; }

void DesktopAdNetwork::ValidateIntegration() {
  engine::Log::Info(std::string("Test ads: integration ") + (initialized_ ? "started" : "NOT started") +
                    ", client-side rewards " + (clientSideCallbacks_ ? "on" : "off") + ", network tracking " +
                    (trackNetworkState_ ? "on" : "off"));
}

void DesktopAdNetwork::OnApplicationPause(bool isPaused) { paused_ = isPaused; }

bool DesktopAdNetwork::IsRewardedVideoAvailable() const {
  // The shown video is spent at once, so this reads false while it is on screen.
  return rewarded_ == Load::Loaded;
}

void DesktopAdNetwork::ShowRewardedVideo() {
  if (cover_ != TestAdCover::None) {
    Post([this] { rewardedShowFailed_.OnNext({kErrorAdShowing, "Another ad is showing"}); });
    return;
  }
  if (rewarded_ != Load::Loaded) {
    Post([this] { rewardedShowFailed_.OnNext({kErrorNoAdToShow, "No ads to show"}); });
    return;
  }
  if (script_.fill == TestAdFill::ShowFail) {
    // The loaded ad is spent by the failed show; the network fetches the next one itself.
    rewarded_ = Load::None;
    Post([this] {
      rewardedShowFailed_.OnNext({kErrorShowFailed, "Show failed (test script)"});
      rewardedAvailability_.OnNext(false);
    });
    StartRewardedLoad(0.0);
    return;
  }
  rewarded_ = Load::None;
  cover_ = TestAdCover::RewardedVideo;
  coverStart_ = engine::Time::Now();
  countdownDone_ = false;
  rewardSent_ = false;
  pressFinger_ = -1;
  engine::Input::SetCaptureAll(true);
  Post([this] {
    rewardedOpened_.OnNext(Unit{});
    rewardedAvailability_.OnNext(false);
    rewardedStarted_.OnNext(Unit{});
  });
}

bool DesktopAdNetwork::IsInterstitialReady() const { return interstitial_ == Load::Loaded; }

void DesktopAdNetwork::LoadInterstitial() {
  if (interstitial_ == Load::Loading || interstitial_ == Load::Loaded) return;
  interstitial_ = Load::Loading;
  interstitialDue_ = engine::Time::Now() + LoadSeconds();
}

void DesktopAdNetwork::ShowInterstitial() {
  if (cover_ != TestAdCover::None) {
    Post([this] { interstitialShowFailed_.OnNext({kErrorAdShowing, "Another ad is showing"}); });
    return;
  }
  if (interstitial_ != Load::Loaded) {
    Post([this] { interstitialShowFailed_.OnNext({kErrorNoAdToShow, "No ads to show"}); });
    return;
  }
  interstitial_ = Load::None;  // shown or failed, the next one needs a new load
  if (script_.fill == TestAdFill::ShowFail) {
    Post([this] { interstitialShowFailed_.OnNext({kErrorShowFailed, "Show failed (test script)"}); });
    return;
  }
  cover_ = TestAdCover::Interstitial;
  coverStart_ = engine::Time::Now();
  pressFinger_ = -1;
  engine::Input::SetCaptureAll(true);
  Post([this] {
    interstitialOpened_.OnNext(Unit{});
    interstitialShowSucceeded_.OnNext(Unit{});
  });
}

void DesktopAdNetwork::LoadBanner(BannerSize, BannerPosition position) {
  bannerPosition_ = position;
  banner_ = Load::Loading;
  const double seconds = script_.fill == TestAdFill::Slow ? kSlowLoadSeconds : 0.0;
  bannerDueFrame_ = engine::Time::FrameCount() + std::max<int64_t>(kBannerLoadFrames, std::llround(seconds * 60.0));
}

void DesktopAdNetwork::DisplayBanner() { bannerDisplayed_ = true; }

void DesktopAdNetwork::HideBanner() { bannerDisplayed_ = false; }

void DesktopAdNetwork::DestroyBanner() {
  banner_ = Load::None;
  bannerDisplayed_ = false;
  bannerFinger_ = -1;
}

TestAdView DesktopAdNetwork::View() const { return View(engine::Screen::Width(), engine::Screen::Height()); }

TestAdView DesktopAdNetwork::View(int screenWidth, int screenHeight) const {
  TestAdView view;
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const float scale = h / kReferenceHeight;
  view.bannerVisible = banner_ == Load::Loaded && bannerDisplayed_;
  const float bw = kBannerWidth * scale;
  const float bh = kBannerHeight * scale;
  const float by = bannerPosition_ == BannerPosition::Bottom ? 0.0f : h - bh;
  view.banner = {(w - bw) * 0.5f, by, bw, bh};
  view.cover = cover_;
  if (cover_ == TestAdCover::None) return view;
  const double elapsed = engine::Time::Now() - coverStart_;
  if (cover_ == TestAdCover::Interstitial) {
    view.closeButtonVisible = elapsed + kTimeEpsilon >= kInterstitialCloseDelaySeconds;
  } else {
    view.closeButtonVisible = countdownDone_;
    view.countdownSeconds =
        countdownDone_ ? 0
                       : std::max(1, static_cast<int>(std::ceil(kRewardedCountdownSeconds - elapsed - kTimeEpsilon)));
  }
  const float size = 56.0f * scale;
  const float margin = 24.0f * scale;
  view.closeButton = {w - margin - size, h - margin - size, size, size};
  return view;
}

void DesktopAdNetwork::Post(std::function<void()> event) { pending_.push_back(std::move(event)); }

void DesktopAdNetwork::OnInput() {
  const TestAdView view = View();
  if (cover_ == TestAdCover::None) {
    engine::Input::SetCaptureAll(false);
    pressFinger_ = -1;
    if (!view.bannerVisible) {
      bannerFinger_ = -1;
      return;
    }
    // The banner is a view above the game: a touch that lands on it is the banner's alone.
    for (const engine::Touch& t : engine::Input::DeviceTouches()) {
      if (t.phase == engine::TouchPhase::Began && bannerFinger_ < 0 && view.banner.Contains(t.position)) {
        bannerFinger_ = t.fingerId;
        engine::Input::Claim(t.fingerId, engine::TouchLayer::Cover);
      } else if (t.fingerId == bannerFinger_ && t.phase == engine::TouchPhase::Ended) {
        bannerFinger_ = -1;
        if (view.banner.Contains(t.position)) Post([this] { bannerClicked_.OnNext(Unit{}); });
      } else if (t.fingerId == bannerFinger_ && t.phase == engine::TouchPhase::Canceled) {
        bannerFinger_ = -1;
      }
    }
    return;
  }
  engine::Input::SetCaptureAll(true);
  for (const engine::Touch& t : engine::Input::DeviceTouches()) {
    if (t.phase == engine::TouchPhase::Began && pressFinger_ < 0) {
      pressFinger_ = t.fingerId;
      pressOnClose_ = view.closeButtonVisible && view.closeButton.Contains(t.position);
    } else if (t.fingerId == pressFinger_ && t.phase == engine::TouchPhase::Canceled) {
      pressFinger_ = -1;
    } else if (t.fingerId == pressFinger_ && t.phase == engine::TouchPhase::Ended) {
      pressFinger_ = -1;
      const bool onClose = view.closeButtonVisible && view.closeButton.Contains(t.position);
      if (pressOnClose_ && onClose) {
        CloseCover();
        return;
      }
      if (!pressOnClose_ && !onClose) {
        // A tap on the creative is a click on the ad, as on a phone.
        if (cover_ == TestAdCover::Interstitial)
          Post([this] { interstitialClicked_.OnNext(Unit{}); });
        else
          Post([this] { rewardedClicked_.OnNext({kRewardedPlacement, kRewardName, kRewardAmount}); });
      }
    }
  }
}

void DesktopAdNetwork::CloseCover() {
  const TestAdCover closed = cover_;
  cover_ = TestAdCover::None;
  // Capture stays on for the fingers that are down: they stay hidden until they lift.
  engine::Input::SetCaptureAll(false);
  if (closed == TestAdCover::Interstitial) {
    Post([this] { interstitialClosed_.OnNext(Unit{}); });
    return;
  }
  Post([this] { rewardedClosed_.OnNext(Unit{}); });
  if (!rewardSent_) {
    rewardSent_ = true;
    Post([this] { rewardedRewarded_.OnNext({kRewardedPlacement, kRewardName, kRewardAmount}); });
  }
  StartRewardedLoad(0.0);
}

void DesktopAdNetwork::StartRewardedLoad(double delaySeconds) {
  if (delaySeconds > 0) {
    rewarded_ = Load::Waiting;
    rewardedDue_ = engine::Time::Now() + delaySeconds;
  } else {
    rewarded_ = Load::Loading;
    rewardedDue_ = engine::Time::Now() + LoadSeconds();
  }
}

double DesktopAdNetwork::LoadSeconds() const {
  return script_.fill == TestAdFill::Slow ? kSlowLoadSeconds : kFullScreenLoadSeconds;
}

bool DesktopAdNetwork::LoadFails() const {
  return script_.fill == TestAdFill::NoFill || script_.fill == TestAdFill::LoadFail;
}

AdError DesktopAdNetwork::LoadError() const {
  if (script_.fill == TestAdFill::NoFill) return {kErrorNoFill, "No fill (test script)"};
  return {kErrorLoadFailed, "Load failed: network error (test script)"};
}

void DesktopAdNetwork::OnUpdate() {
  if (banner_ == Load::Loading && engine::Time::FrameCount() >= bannerDueFrame_) {
    if (!initialized_) {
      banner_ = Load::None;
      Post([this] { bannerLoadFailed_.OnNext({kErrorNotInitialised, "Init has not been called"}); });
    } else if (LoadFails()) {
      banner_ = Load::None;
      Post([this, e = LoadError()] { bannerLoadFailed_.OnNext(e); });
    } else {
      banner_ = Load::Loaded;
      Post([this] { bannerLoaded_.OnNext(Unit{}); });
    }
  }
  if (interstitial_ == Load::Loading && Due(interstitialDue_)) {
    if (!initialized_) {
      interstitial_ = Load::None;
      Post([this] { interstitialLoadFailed_.OnNext({kErrorNotInitialised, "Init has not been called"}); });
    } else if (LoadFails()) {
      interstitial_ = Load::None;
      Post([this, e = LoadError()] { interstitialLoadFailed_.OnNext(e); });
    } else {
      interstitial_ = Load::Loaded;
      Post([this] { interstitialReady_.OnNext(Unit{}); });
    }
  }
  if (rewarded_ == Load::Waiting && Due(rewardedDue_)) StartRewardedLoad(0.0);
  if (rewarded_ == Load::Loading && Due(rewardedDue_)) {
    if (LoadFails()) {
      // The rewarded video has no load call: the network keeps trying by itself.
      StartRewardedLoad(kRewardedRetrySeconds);
    } else {
      rewarded_ = Load::Loaded;
      Post([this] { rewardedAvailability_.OnNext(true); });
    }
  }
  if (cover_ == TestAdCover::RewardedVideo && !countdownDone_ && Due(coverStart_ + kRewardedCountdownSeconds)) {
    countdownDone_ = true;
    Post([this] { rewardedEnded_.OnNext(Unit{}); });
    if (!script_.rewardAfterClose) {
      rewardSent_ = true;
      Post([this] { rewardedRewarded_.OnNext({kRewardedPlacement, kRewardName, kRewardAmount}); });
    }
  }
  Deliver();
}

void DesktopAdNetwork::Deliver() {
  // Events posted by handlers of these events go out next frame, as an SDK's queue would.
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& event : events) event();
}

}  // namespace platform
