// AdNetworkManager: the SDK's events turned into the callers' callbacks, the log and analytics.
#include "game/ads/ad_network_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/rx/timers.h"
#include "framework/core/basic_config.h"
#include "game/ads/progress_analytics_manager.h"

#ifndef VORN_ADS_APP_KEY
#error "VORN_ADS_APP_KEY must be set by the build (CMake cache value VORN_ADS_APP_KEY)"
#endif
#ifndef VORN_ADS_TEST_APP_KEY
#error "VORN_ADS_TEST_APP_KEY must be set by the build (CMake cache value VORN_ADS_TEST_APP_KEY)"
#endif

namespace Vorn {

using engine::rx::Unit;
using platform::AdError;
using platform::AdPlacement;

// Stores the callers' callbacks for each ad kind and runs them as the network's events arrive.
// Initialize starts the network and Subscribe ties each event to a private handler; a show request
// stores its callbacks, and the event that ends the ad takes them out again and runs them. Failed
// interstitial and banner loads go through a timer that asks again. Handlers and timers both act
// on the current network, so SetNetwork and Reset drop them before they change it. The flags,
// callbacks and text log are shared without a lock, so everything has to stay on one thread.
const std::string AdNetworkManager::AppKey = VORN_ADS_APP_KEY;
const std::string AdNetworkManager::TestAppKey = VORN_ADS_TEST_APP_KEY;

// The engine reset deletes the singleton (and with it the network it holds), so no run's ads or
// callbacks reach the next boot or test.
AdNetworkManager::AdNetworkManager() : reporter_(ProgressAnalyticsManager::NewAdEvent) {}

// The handlers and the retry timers capture this, so both must be cut off before the members they
// use are destroyed.
AdNetworkManager::~AdNetworkManager() {
  subscriptions_.Dispose();
  CancelRetries();
}

// Pending retries read network_ only when they fire, so one left over from the old network would
// start a load on the new one. Stored callbacks and flags are not touched here; Reset is the call
// that clears them as a set.
void AdNetworkManager::SetNetwork(std::shared_ptr<platform::AdNetwork> network) {
  subscriptions_.Clear();
  CancelRetries();
  network_ = std::move(network);
}

void AdNetworkManager::SetEventReporter(AdEventReporter reporter) { reporter_ = std::move(reporter); }

void AdNetworkManager::Reset() {
  subscriptions_.Clear();
  CancelRetries();
  network_.reset();
  // Same default as in the constructor, so a reporter installed by SetEventReporter does not
  // outlive a reset.
  reporter_ = ProgressAnalyticsManager::NewAdEvent;
  onRewardGet_ = onRewardError_ = onRewardClosed_ = nullptr;
  onInterstitialError_ = onInterstitialClosed_ = onBannerLoaded_ = nullptr;
  isCompletedLoadBanner_ = isRewardShowing_ = isInterstitialShowing_ = isBannerKeptHidden_ = false;
  debutText_.clear();
}

void AdNetworkManager::Initialize() {
  if (!network_) {
    engine::Log::Warning("AdNetworkManager: no ad network was installed at boot; ads stay off");
    // Leaving here also protects Subscribe, which dereferences network_ without a test of its own.
    return;
  }
  network_->SetClientSideCallbacks(true);
  // Debug mode from the asset or --debug; the test key keeps trial runs out of the real figures.
  network_->Init(KQ::BasicConfig::IsDebugModeActive() ? TestAppKey : AppKey);
  network_->ShouldTrackNetworkState(true);
  network_->ValidateIntegration();
  Subscribe();
}

void AdNetworkManager::Subscribe() {
  // A second Initialize must not double every handler.
  subscriptions_.Clear();
  platform::AdNetwork& n = *network_;
  auto& s = subscriptions_;
  // Each handler holds a bare this, so its subscription has to live in subscriptions_, where the
  // destructor, SetNetwork and Reset can end it.
  s.Add(n.RewardedVideoAdOpened().Subscribe([this] { OnRewardedOpened(); }));
  s.Add(n.RewardedVideoAdClosed().Subscribe([this] { OnRewardedClosed(); }));
  s.Add(n.RewardedVideoAvailabilityChanged().Subscribe([this](bool v) { OnRewardedAvailabilityChanged(v); }));
  s.Add(n.RewardedVideoAdStarted().Subscribe([this] { OnRewardedStarted(); }));
  s.Add(n.RewardedVideoAdEnded().Subscribe([this] { OnRewardedEnded(); }));
  s.Add(n.RewardedVideoAdRewarded().Subscribe([this](const AdPlacement& p) { OnRewardedRewarded(p); }));
  s.Add(n.RewardedVideoAdShowFailed().Subscribe([this](const AdError& e) { OnRewardedShowFailed(e); }));
  s.Add(n.RewardedVideoAdClicked().Subscribe([this](const AdPlacement& p) { OnRewardedClicked(p); }));

  s.Add(n.InterstitialAdReady().Subscribe([this] { OnInterstitialReady(); }));
  s.Add(n.InterstitialAdLoadFailed().Subscribe([this](const AdError& e) { OnInterstitialLoadFailed(e); }));
  s.Add(n.InterstitialAdShowSucceeded().Subscribe([this] { OnInterstitialShowSucceeded(); }));
  s.Add(n.InterstitialAdShowFailed().Subscribe([this](const AdError& e) { OnInterstitialShowFailed(e); }));
  s.Add(n.InterstitialAdClicked().Subscribe([this] { OnInterstitialClicked(); }));
  s.Add(n.InterstitialAdOpened().Subscribe([this] { OnInterstitialOpened(); }));
  s.Add(n.InterstitialAdClosed().Subscribe([this] { OnInterstitialClosed(); }));
  // Asked for after the interstitial handlers are attached, so a ready or failed answer given
  // during the call is still seen. Later loads come from the close handler and the retry timer,
  // while banners wait for LoadBanner.
  n.LoadInterstitial();

  s.Add(n.BannerAdLoaded().Subscribe([this] { OnBannerLoaded(); }));
  s.Add(n.BannerAdLoadFailed().Subscribe([this](const AdError& e) { OnBannerLoadFailed(e); }));
  s.Add(n.BannerAdClicked().Subscribe([this] { OnBannerClicked(); }));
  s.Add(n.BannerAdScreenPresented().Subscribe([this] { OnBannerScreenPresented(); }));
  s.Add(n.BannerAdScreenDismissed().Subscribe([this] { OnBannerScreenDismissed(); }));
  s.Add(n.BannerAdLeftApplication().Subscribe([this] { OnBannerLeftApplication(); }));
}

// The loaded flag drops first, so ShowBanner and HideBanner do nothing until OnBannerLoaded sets
// it again. A new call replaces the previous callback, and the default null removes it. Without a
// network the callback is stored but no load is started.
void AdNetworkManager::LoadBanner(Callback onCompleted) {
  isCompletedLoadBanner_ = false;
  onBannerLoaded_ = std::move(onCompleted);
  InitDebugLog();
  if (network_) network_->LoadBanner(platform::BannerSize::Standard, platform::BannerPosition::Bottom);
}

void AdNetworkManager::ShowBanner() {
  if (isBannerKeptHidden_) return;
  if (isCompletedLoadBanner_ && network_) network_->DisplayBanner();
}

void AdNetworkManager::HideBanner() {
  if (isCompletedLoadBanner_ && network_) network_->HideBanner();
}

// HideBanner acts only on a banner that has loaded; the flag covers one still on its way, which
// OnBannerLoaded hides when it arrives. Reset is the only place that clears the flag.
void AdNetworkManager::KeepBannerHidden() {
  isBannerKeptHidden_ = true;
  HideBanner();
}

void AdNetworkManager::DeleteBanner() {
  if (network_) network_->DestroyBanner();
  // With the flag down, ShowBanner and HideBanner leave the destroyed banner alone until another
  // load event comes in.
  isCompletedLoadBanner_ = false;
}

void AdNetworkManager::ShowInterstitial(Callback onInterstialClosed, Callback onError) {
  // Both callbacks are stored before the network is asked to show, so an event raised during that
  // call already finds them.
  onInterstitialClosed_ = std::move(onInterstialClosed);
  onInterstitialError_ = std::move(onError);
  // Counted for every call, including one that finds nothing ready and ends in onError.
  Report(platform::AdAction::Request, platform::AdType::Interstitial);
  InitDebugLog();
  if (IsInterstitialValid()) {
    network_->ShowInterstitial();
    isInterstitialShowing_ = true;
    return;
  }
  // Both members are emptied before the error runs. The callback may call ShowInterstitial again,
  // and clearing afterwards would wipe the callbacks that the new request had just stored.
  Callback error = std::exchange(onInterstitialError_, nullptr);
  onInterstitialClosed_ = nullptr;
  Call(std::move(error));
}

// The three callbacks end on different events: a reward uses up onRewardGet, a close uses up
// onRewardClosed, and a failed show drops all three after taking onError out to run it. With the
// order closed, then rewarded, onRewardClosed runs first and onRewardGet still runs after it, each
// of them once.
void AdNetworkManager::ShowRewardVideo(Callback onRewardGet, Callback onError, Callback onRewardClosed) {
  onRewardGet_ = std::move(onRewardGet);
  onRewardError_ = std::move(onError);
  onRewardClosed_ = std::move(onRewardClosed);
  InitDebugLog();
  if (IsRewardVideoValid()) {
    network_->ShowRewardedVideo();
    isRewardShowing_ = true;
    return;
  }
  Callback error = std::exchange(onRewardError_, nullptr);
  onRewardGet_ = onRewardClosed_ = nullptr;
  Call(std::move(error));
}

void AdNetworkManager::OnApplicationPause(bool isPaused) {
  if (network_) network_->OnApplicationPause(isPaused);
}

// LoadBanner and both show requests call this on entry, so each of them also discards lines that
// belong to the other ad kinds.
void AdNetworkManager::InitDebugLog() { debutText_.clear(); }

void AdNetworkManager::DebugLog(const std::string& text) {
  debutText_ += text;
  debutText_ += "\n";
}

// The null test comes first, so a missing network reads as no ad. ShowRewardVideo relies on that
// when it uses network_ without a check; IsInterstitialValid does the same for ShowInterstitial.
bool AdNetworkManager::IsRewardVideoValid() const { return network_ && network_->IsRewardedVideoAvailable(); }

bool AdNetworkManager::IsInterstitialValid() const { return network_ && network_->IsInterstitialReady(); }

void AdNetworkManager::Report(platform::AdAction action, platform::AdType type) {
  // SetEventReporter accepts an empty function, and calling one would throw
  // std::bad_function_call.
  if (reporter_) reporter_(action, type);
}

// A load that fails at once each time is asked for again after about 2, 4 and 6 seconds, under a
// new id each time. Ids are not reused, so a timer can only remove its own entry.
void AdNetworkManager::RetryAfterDelay(std::function<void()> load) {
  // One one-shot timer per failure, without limit: the network may come back at any time. A
  // timer forgets itself when it fires, so a network that never fills costs no memory.
  const int id = nextRetryId_++;
  retries_[id] = engine::rx::Timer(kRetrySeconds).Subscribe([this, id, load = std::move(load)](int64_t) {
    retries_.erase(id);
    // The loads passed in dereference network_ themselves, so this test has to stay in front of
    // them.
    if (network_) load();
  });
}

void AdNetworkManager::CancelRetries() {
  // The map is moved aside first, so whatever touches retries_ during a Dispose does not disturb
  // the loop. The clear is still needed, because a moved-from map is valid but not guaranteed to
  // be empty.
  auto pending = std::move(retries_);
  retries_.clear();
  for (auto& [id, retry] : pending) retry.Dispose();
}

// Taking the callback by value keeps it alive through its own call, even if it stores a new one in
// the member it came from. Null is allowed, so callers may leave out any callback.
void AdNetworkManager::Call(Callback callback) {
  if (callback) callback();
}

// Rewarded video.

void AdNetworkManager::OnRewardedOpened() { DebugLog("RewardedVideoAdOpenedEvent"); }

void AdNetworkManager::OnRewardedClosed() {
  DebugLog("RewardedVideoAdClosedEvent");
  // onRewardGet stays: the reward may still come after the close.
  Callback closed = std::exchange(onRewardClosed_, nullptr);
  onRewardError_ = nullptr;
  // Lowered before the callback runs, so the callback sees no full-screen ad, and an ad it starts
  // can raise the flag without this handler lowering it again.
  isRewardShowing_ = false;
  Call(std::move(closed));
}

void AdNetworkManager::OnRewardedAvailabilityChanged(bool available) {
  DebugLog(std::string("RewardedVideoAvailabilityChangedEvent value = ") + (available ? "True" : "False"));
}

void AdNetworkManager::OnRewardedStarted() {
  DebugLog("RewardedVideoAdStartedEvent");
  // A rewarded video counts as shown when it starts playing; for an interstitial the opened event
  // plays that part.
  Report(platform::AdAction::Show, platform::AdType::RewardedVideo);
}

void AdNetworkManager::OnRewardedEnded() { DebugLog("RewardedVideoAdEndedEvent"); }

void AdNetworkManager::OnRewardedRewarded(const AdPlacement& placement) {
  DebugLog("RewardedVideoAdRewardedEvent amount = " + std::to_string(placement.rewardAmount) +
           " name = " + placement.rewardName);
  // The exchange makes the reward single use: a second rewarded event finds the member empty and
  // runs nothing, though it is still logged and reported. The showing flag stays up, because the
  // ad is on screen until it closes.
  Callback get = std::exchange(onRewardGet_, nullptr);
  onRewardError_ = nullptr;
  Call(std::move(get));
  Report(platform::AdAction::RewardReceived, platform::AdType::RewardedVideo);
}

void AdNetworkManager::OnRewardedShowFailed(const AdError& error) {
  DebugLog("RewardedVideoAdShowFailedEvent code = " + std::to_string(error.code) + " des = " + error.description);
  Callback onError = std::exchange(onRewardError_, nullptr);
  // Dropped too, so a reward event that follows a failed show runs nothing.
  onRewardGet_ = nullptr;
  // A closed event arriving after the failure must not move the caller on a second time.
  onRewardClosed_ = nullptr;
  isRewardShowing_ = false;
  Call(std::move(onError));
  Report(platform::AdAction::FailedShow, platform::AdType::RewardedVideo);
}

void AdNetworkManager::OnRewardedClicked(const AdPlacement& placement) {
  DebugLog("RewardedVideoAdClickedEvent name = " + placement.rewardName);
}

// Interstitial.

void AdNetworkManager::OnInterstitialReady() { DebugLog("InterstitialAdReadyEvent"); }

void AdNetworkManager::OnInterstitialLoadFailed(const AdError& error) {
  DebugLog("InterstitialAdLoadFailedEvent code = " + std::to_string(error.code) + " des = " + error.description);
  // Callers are not told about a failed load; they learn of it when ShowInterstitial finds nothing
  // ready.
  RetryAfterDelay([this] { network_->LoadInterstitial(); });
}

void AdNetworkManager::OnInterstitialOpened() {
  DebugLog("InterstitialAdOpenedEvent");
  Report(platform::AdAction::Show, platform::AdType::Interstitial);
}

// Logged only: the Show action is reported by OnInterstitialOpened, and reporting it here as well
// would count one ad twice.
void AdNetworkManager::OnInterstitialShowSucceeded() { DebugLog("InterstitialAdShowSucceededEvent"); }

void AdNetworkManager::OnInterstitialShowFailed(const AdError& error) {
  DebugLog("InterstitialAdShowFailedEvent code = " + std::to_string(error.code) + " des = " + error.description);
  Callback onError = std::exchange(onInterstitialError_, nullptr);
  onInterstitialClosed_ = nullptr;
  isInterstitialShowing_ = false;
  Call(std::move(onError));
  // A failed show asks for the next ad after the retry delay, unlike a normal close, which asks at
  // once.
  RetryAfterDelay([this] { network_->LoadInterstitial(); });
  Report(platform::AdAction::FailedShow, platform::AdType::Interstitial);
}

void AdNetworkManager::OnInterstitialClicked() {
  DebugLog("InterstitialAdClickedEvent");
  Report(platform::AdAction::Clicked, platform::AdType::Interstitial);
}

void AdNetworkManager::OnInterstitialClosed() {
  DebugLog("InterstitialAdClosedEvent");
  // Requested before the caller moves on, so the next load is already under way when the closed
  // callback runs.
  if (network_) network_->LoadInterstitial();
  Callback closed = std::exchange(onInterstitialClosed_, nullptr);
  onInterstitialError_ = nullptr;
  isInterstitialShowing_ = false;
  Call(std::move(closed));
}

// Banner.

void AdNetworkManager::OnBannerLoaded() {
  DebugLog("BannerAdLoadedEvent");
  // Set before the callback, so the callback can call ShowBanner straight away.
  isCompletedLoadBanner_ = true;
  // Kept: it runs again on every later load.
  Callback loaded = onBannerLoaded_;
  // Runs from a copy, so the callback may call LoadBanner and replace the stored one while it is
  // executing.
  Call(std::move(loaded));
  // An SDK may show a fresh banner by itself; one kept hidden must stay so.
  if (isBannerKeptHidden_ && network_) network_->HideBanner();
  Report(platform::AdAction::Loaded, platform::AdType::Banner);
}

void AdNetworkManager::OnBannerLoadFailed(const AdError& error) {
  DebugLog("BannerAdLoadFailedEvent code = " + std::to_string(error.code) + " des = " + error.description);
  // Goes to the network directly, not through LoadBanner, which would replace the stored callback
  // with null and clear the log. Size and position have to match the ones used there.
  RetryAfterDelay([this] { network_->LoadBanner(platform::BannerSize::Standard, platform::BannerPosition::Bottom); });
}

void AdNetworkManager::OnBannerClicked() {
  DebugLog("BannerAdClickedEvent");
  Report(platform::AdAction::Clicked, platform::AdType::Banner);
}

void AdNetworkManager::OnBannerScreenPresented() { DebugLog("BannerAdScreenPresentedEvent"); }

void AdNetworkManager::OnBannerScreenDismissed() { DebugLog("BannerAdScreenDismissedEvent"); }

void AdNetworkManager::OnBannerLeftApplication() { DebugLog("BannerAdLeftApplicationEvent"); }

}  // namespace Vorn
