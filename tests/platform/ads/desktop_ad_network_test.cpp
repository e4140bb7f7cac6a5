// The desktop test network: timing in frames, event order per ad type, fill and failure scripts,
// touches taken while an ad covers the screen, and its buttons pressed like a player would.
#include "platform/ads/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "tests/support/engine_harness.h"

namespace platform {
namespace {

using testing_support::EngineHarness;
using Events = std::vector<std::string>;

constexpr int kSecond = 60;  // headless frames

glm::vec2 Centre(const AdRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// Records every event with the frame it came in, and fails a test that sees one inside a call.
class Recorder {
 public:
  explicit Recorder(AdNetwork& n) {
    On(n.RewardedVideoAdOpened(), "rewarded opened");
    On(n.RewardedVideoAdClosed(), "rewarded closed");
    subs_.push_back(n.RewardedVideoAvailabilityChanged().Subscribe(
        [this](bool v) { Add(std::string("rewarded available ") + (v ? "true" : "false")); }));
    On(n.RewardedVideoAdStarted(), "rewarded started");
    On(n.RewardedVideoAdEnded(), "rewarded ended");
    subs_.push_back(n.RewardedVideoAdRewarded().Subscribe([this](const AdPlacement& p) {
      Add("rewarded rewarded " + p.placementName + " " + p.rewardName + " " + std::to_string(p.rewardAmount));
    }));
    subs_.push_back(n.RewardedVideoAdShowFailed().Subscribe(
        [this](const AdError& e) { Add("rewarded show failed " + std::to_string(e.code)); }));
    subs_.push_back(n.RewardedVideoAdClicked().Subscribe([this](const AdPlacement&) { Add("rewarded clicked"); }));
    On(n.InterstitialAdReady(), "interstitial ready");
    subs_.push_back(n.InterstitialAdLoadFailed().Subscribe(
        [this](const AdError& e) { Add("interstitial load failed " + std::to_string(e.code)); }));
    On(n.InterstitialAdShowSucceeded(), "interstitial show succeeded");
    subs_.push_back(n.InterstitialAdShowFailed().Subscribe(
        [this](const AdError& e) { Add("interstitial show failed " + std::to_string(e.code)); }));
    On(n.InterstitialAdClicked(), "interstitial clicked");
    On(n.InterstitialAdOpened(), "interstitial opened");
    On(n.InterstitialAdClosed(), "interstitial closed");
    On(n.BannerAdLoaded(), "banner loaded");
    subs_.push_back(n.BannerAdLoadFailed().Subscribe(
        [this](const AdError& e) { Add("banner load failed " + std::to_string(e.code)); }));
    On(n.BannerAdClicked(), "banner clicked");
  }
  ~Recorder() {
    for (auto& s : subs_) s.Dispose();
  }

  /// Runs a network call; any event delivered during it fails the test.
  template <class F>
  void Call(F f) {
    inCall_ = true;
    f();
    inCall_ = false;
  }

  const Events& events() const { return events_; }
  Events Take() { return std::exchange(events_, {}); }
  /// The recorded events whose text starts with prefix ("interstitial"), then forgets them all.
  Events Take(const std::string& prefix) {
    Events out;
    for (auto& e : Take())
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  /// Frame of the first event with that text, -1 if none.
  int64_t FrameOf(const std::string& e) const {
    for (size_t i = 0; i < events_.size(); ++i)
      if (events_[i] == e) return frames_[i];
    return -1;
  }

 private:
  void On(const engine::rx::Observable<engine::rx::Unit>& o, std::string name) {
    subs_.push_back(o.Subscribe([this, name] { Add(name); }));
  }
  void Add(std::string e) {
    EXPECT_FALSE(inCall_) << "'" << e << "' was delivered inside the call that caused it";
    events_.push_back(std::move(e));
    frames_.push_back(engine::Time::FrameCount());
  }
  std::vector<engine::rx::Disposable> subs_;
  Events events_;
  std::vector<int64_t> frames_;
  bool inCall_ = false;
};

class DesktopAdNetworkTest : public ::testing::Test {
 protected:
  void Make(TestAdScript script = {}) {
    net = std::make_unique<DesktopAdNetwork>(script);
    rec = std::make_unique<Recorder>(*net);
    rec->Call([&] { net->Init("0123abcd"); });
  }
  // Presses and lifts a finger at p over two frames, like a quick tap.
  void Tap(glm::vec2 p, int finger = 0) {
    h.TouchDown(finger, p);
    h.Step();
    h.TouchUp(finger, p);
    h.Step();
  }
  void ShowInterstitialWhenReady() {
    rec->Call([&] { net->LoadInterstitial(); });
    ASSERT_TRUE(h.StepUntil([&] { return net->IsInterstitialReady(); }, 2 * kSecond));
    rec->Call([&] { net->ShowInterstitial(); });
  }
  void ShowRewardedWhenAvailable() {
    ASSERT_TRUE(h.StepUntil([&] { return net->IsRewardedVideoAvailable(); }, 2 * kSecond));
    rec->Call([&] { net->ShowRewardedVideo(); });
  }

  EngineHarness h;
  std::unique_ptr<DesktopAdNetwork> net;
  std::unique_ptr<Recorder> rec;
};

TEST_F(DesktopAdNetworkTest, TheBannerLoadsAFewFramesAfterItsRequestAndShowsOnlyWhenDisplayed) {
  Make();
  h.Step();
  const int64_t asked = engine::Time::FrameCount();
  rec->Call([&] { net->LoadBanner(BannerSize::Standard, BannerPosition::Bottom); });
  h.Step(DesktopAdNetwork::kBannerLoadFrames + 1);
  EXPECT_EQ(rec->FrameOf("banner loaded"), asked + DesktopAdNetwork::kBannerLoadFrames);
  EXPECT_FALSE(net->View().bannerVisible) << "a loaded banner waits for DisplayBanner";
  net->DisplayBanner();
  EXPECT_TRUE(net->View().bannerVisible);
  net->HideBanner();
  EXPECT_FALSE(net->View().bannerVisible);
  net->DisplayBanner();
  net->DestroyBanner();
  EXPECT_FALSE(net->View().bannerVisible);
  net->DisplayBanner();
  EXPECT_FALSE(net->View().bannerVisible) << "a destroyed banner needs a new load";
}

struct BannerSizeCase {
  const char* name;
  int w, h;
  AdRect expected;
};
// Cases print as their names in test listings.
void PrintTo(const BannerSizeCase& c, std::ostream* os) { *os << c.name; }

class BannerLayoutTest : public ::testing::TestWithParam<BannerSizeCase> {};

TEST_P(BannerLayoutTest, TheStandardBannerSitsAtTheBottomCentreScaledByScreenHeight) {
  EngineHarness h;
  DesktopAdNetwork net(TestAdScript{});
  net.Init("0123abcd");
  net.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  net.DisplayBanner();
  h.Step(DesktopAdNetwork::kBannerLoadFrames + 1);
  const AdRect r = net.View(GetParam().w, GetParam().h).banner;
  const AdRect e = GetParam().expected;
  EXPECT_FLOAT_EQ(r.x, e.x);
  EXPECT_FLOAT_EQ(r.y, e.y);
  EXPECT_FLOAT_EQ(r.w, e.w);
  EXPECT_FLOAT_EQ(r.h, e.h);
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerLayoutTest,
                         ::testing::Values(BannerSizeCase{"Reference", 1334, 750, {507, 0, 320, 50}},
                                           BannerSizeCase{"DoubleHeight", 2668, 1500, {1014, 0, 640, 100}},
                                           BannerSizeCase{"HalfHeight", 1000, 375, {420, 0, 160, 25}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAdNetworkTest, TappingTheBannerSendsClickedAndTheGameNeverSeesTheTouch) {
  Make();
  net->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  net->DisplayBanner();
  h.Step(DesktopAdNetwork::kBannerLoadFrames + 1);
  rec->Take();
  const glm::vec2 on = Centre(net->View().banner);
  h.TouchDown(0, on);
  h.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 0) << "a touch on the banner reached the game";
  h.TouchUp(0, on);
  h.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  EXPECT_EQ(rec->Take(), Events{"banner clicked"});
  Tap({100, 100});
  EXPECT_TRUE(rec->events().empty()) << "a touch beside the banner is not a click";
}

TEST_F(DesktopAdNetworkTest, TheInterstitialLoadsInAboutASecondAndSendsItsEventsInTheSdkOrder) {
  Make();
  h.Step();
  const int64_t asked = engine::Time::FrameCount();
  rec->Call([&] { net->LoadInterstitial(); });
  h.Step(kSecond - 1);
  EXPECT_FALSE(net->IsInterstitialReady());
  h.Step(2);
  EXPECT_TRUE(net->IsInterstitialReady());
  EXPECT_EQ(rec->FrameOf("interstitial ready"), asked + kSecond);

  rec->Call([&] { net->ShowInterstitial(); });
  EXPECT_FALSE(net->IsInterstitialReady()) << "a shown interstitial is spent";
  h.Step();
  EXPECT_EQ(net->View().cover, TestAdCover::Interstitial);
  EXPECT_FALSE(net->View().closeButtonVisible);
  h.Step(2 * kSecond);
  ASSERT_TRUE(net->View().closeButtonVisible) << "the close button appears after 2 s";
  Tap(Centre(net->View().closeButton));
  EXPECT_EQ(net->View().cover, TestAdCover::None);
  EXPECT_EQ(rec->Take("interstitial"), (Events{"interstitial ready", "interstitial opened",
                                               "interstitial show succeeded", "interstitial closed"}));
}

TEST_F(DesktopAdNetworkTest, TheCloseButtonDoesNothingBeforeItAppears) {
  Make();
  ShowInterstitialWhenReady();
  h.Step();
  const glm::vec2 close = Centre(net->View().closeButton);
  Tap(close);
  EXPECT_EQ(net->View().cover, TestAdCover::Interstitial) << "pressed through an invisible close button";
  h.Step(2 * kSecond);
  Tap(close);
  EXPECT_EQ(net->View().cover, TestAdCover::None);
}

TEST_F(DesktopAdNetworkTest, ACoveringAdTakesEveryTouchAndTheGameSeesNoneOfThePressThatClosedIt) {
  Make();
  ShowInterstitialWhenReady();
  h.Step(2 * kSecond + 1);
  rec->Take();
  Tap({300, 300});
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  EXPECT_EQ(rec->Take(), Events{"interstitial clicked"}) << "a tap on the creative is a click on the ad";

  const glm::vec2 close = Centre(net->View().closeButton);
  h.TouchDown(3, close);
  h.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  h.TouchUp(3, close);
  h.Step();
  EXPECT_EQ(net->View().cover, TestAdCover::None);
  EXPECT_EQ(engine::Input::TouchCount(), 0) << "the lift that closed the ad reached the game";
  h.Step();
  Tap({300, 300}, 4);
  h.TouchDown(5, {300, 300});
  h.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 1) << "touches are the game's again once the ad is gone";
}

TEST_F(DesktopAdNetworkTest, APressThatSlidesOffTheCloseButtonDoesNotClose) {
  Make();
  ShowInterstitialWhenReady();
  h.Step(2 * kSecond + 1);
  const glm::vec2 close = Centre(net->View().closeButton);
  h.TouchDown(0, close);
  h.Step();
  h.TouchMove(0, {300, 300});
  h.Step();
  h.TouchUp(0, {300, 300});
  h.Step();
  EXPECT_EQ(net->View().cover, TestAdCover::Interstitial);
}

TEST_F(DesktopAdNetworkTest, TheRewardedVideoLoadsByItselfCountsDownThenRewardsAndCloses) {
  Make();
  h.Step(kSecond + 1);
  EXPECT_TRUE(net->IsRewardedVideoAvailable()) << "loads by itself after Init";
  EXPECT_EQ(rec->Take(), Events{"rewarded available true"});

  rec->Call([&] { net->ShowRewardedVideo(); });
  EXPECT_FALSE(net->IsRewardedVideoAvailable()) << "not available while it shows";
  h.Step();
  const int64_t shown = engine::Time::FrameCount();
  EXPECT_EQ(rec->Take(), (Events{"rewarded opened", "rewarded available false", "rewarded started"}));
  EXPECT_EQ(net->View().countdownSeconds, 5);
  EXPECT_FALSE(net->View().closeButtonVisible);
  h.Step(3 * kSecond);
  EXPECT_EQ(net->View().countdownSeconds, 2);
  ASSERT_TRUE(h.StepUntil([&] { return net->View().closeButtonVisible; }, 3 * kSecond));
  EXPECT_EQ(engine::Time::FrameCount(), shown + 5 * kSecond - 1) << "the countdown runs 5 s of frame time";
  EXPECT_EQ(rec->Take(), (Events{"rewarded ended", "rewarded rewarded DefaultRewardedVideo Virtual Item 1"}));

  Tap(Centre(net->View().closeButton));
  EXPECT_EQ(rec->Take(), Events{"rewarded closed"});
  EXPECT_FALSE(net->IsRewardedVideoAvailable());
  h.Step(kSecond + 1);
  EXPECT_TRUE(net->IsRewardedVideoAvailable()) << "loads the next one after the close";
  EXPECT_EQ(rec->Take(), Events{"rewarded available true"});
}

TEST_F(DesktopAdNetworkTest, WithRewardLateTheRewardComesAfterTheClose) {
  Make(TestAdScript{TestAdFill::Fill, true});
  ShowRewardedWhenAvailable();
  h.Step(5 * kSecond + 1);
  rec->Take();
  Tap(Centre(net->View().closeButton));
  EXPECT_EQ(rec->Take(), (Events{"rewarded closed", "rewarded rewarded DefaultRewardedVideo Virtual Item 1"}));
}

TEST_F(DesktopAdNetworkTest, AHandlerThatShowsAtOnceGetsTheShowEventsOnALaterFrame) {
  // Made before Init's load completes: the handler shows the video as soon as it is available.
  net = std::make_unique<DesktopAdNetwork>(TestAdScript{});
  rec = std::make_unique<Recorder>(*net);
  auto sub = net->RewardedVideoAvailabilityChanged().Subscribe([&](bool available) {
    if (available) rec->Call([&] { net->ShowRewardedVideo(); });
  });
  net->Init("0123abcd");
  h.Step(kSecond + 2);
  sub.Dispose();
  ASSERT_GE(rec->FrameOf("rewarded available true"), 0);
  EXPECT_EQ(rec->FrameOf("rewarded opened"), rec->FrameOf("rewarded available true") + 1);
  EXPECT_EQ(net->View().cover, TestAdCover::RewardedVideo);
}

struct FailCase {
  const char* name;
  TestAdFill fill;
  int loadCode;
};
// Cases print as their names in test listings.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class DesktopAdNetworkFailTest : public DesktopAdNetworkTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(DesktopAdNetworkFailTest, EveryLoadFailsAndNothingBecomesAvailable) {
  Make(TestAdScript{GetParam().fill, false});
  const std::string code = std::to_string(GetParam().loadCode);
  rec->Call([&] {
    net->LoadInterstitial();
    net->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  });
  h.Step(12 * kSecond);
  EXPECT_FALSE(net->IsInterstitialReady());
  EXPECT_FALSE(net->IsRewardedVideoAvailable());
  EXPECT_FALSE(net->View().bannerVisible);
  EXPECT_EQ(rec->Take(), (Events{"banner load failed " + code, "interstitial load failed " + code}));
  rec->Call([&] { net->ShowRewardedVideo(); });
  h.Step();
  EXPECT_EQ(rec->Take(), Events{"rewarded show failed " + std::to_string(DesktopAdNetwork::kErrorNoAdToShow)});
}

INSTANTIATE_TEST_SUITE_P(Scripts, DesktopAdNetworkFailTest,
                         ::testing::Values(FailCase{"nofill", TestAdFill::NoFill, DesktopAdNetwork::kErrorNoFill},
                                           FailCase{"loadfail", TestAdFill::LoadFail,
                                                    DesktopAdNetwork::kErrorLoadFailed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAdNetworkTest, ShowFailLoadsButEveryShowFailsAndNoClosedEverFollows) {
  Make(TestAdScript{TestAdFill::ShowFail, false});
  ShowInterstitialWhenReady();
  ShowRewardedWhenAvailable();
  EXPECT_FALSE(net->IsRewardedVideoAvailable());
  h.Step(10 * kSecond);
  const std::string code = std::to_string(DesktopAdNetwork::kErrorShowFailed);
  EXPECT_EQ(rec->Take(),
            (Events{"interstitial ready", "rewarded available true", "interstitial show failed " + code,
                    "rewarded show failed " + code, "rewarded available false", "rewarded available true"}))
      << "the rewarded video loads again by itself after a failure";
  EXPECT_EQ(net->View().cover, TestAdCover::None);
}

TEST_F(DesktopAdNetworkTest, SlowLoadsTakeSeveralSeconds) {
  Make(TestAdScript{TestAdFill::Slow, false});
  h.Step();
  const int64_t asked = engine::Time::FrameCount();
  net->LoadInterstitial();
  net->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  h.Step(7 * kSecond);
  const int64_t slow = static_cast<int64_t>(DesktopAdNetwork::kSlowLoadSeconds * kSecond);
  EXPECT_EQ(rec->FrameOf("interstitial ready"), asked + slow);
  EXPECT_EQ(rec->FrameOf("banner loaded"), asked + slow);
  EXPECT_EQ(rec->FrameOf("rewarded available true"), slow);
}

TEST_F(DesktopAdNetworkTest, ShowingWithNothingLoadedFailsOnALaterFrame) {
  Make();
  rec->Call([&] {
    net->ShowInterstitial();
    net->ShowRewardedVideo();
  });
  EXPECT_TRUE(rec->events().empty());
  h.Step();
  const std::string code = std::to_string(DesktopAdNetwork::kErrorNoAdToShow);
  EXPECT_EQ(rec->Take(), (Events{"interstitial show failed " + code, "rewarded show failed " + code}));
}

TEST_F(DesktopAdNetworkTest, ASecondFullScreenAdCannotStartOverTheFirst) {
  Make();
  h.Step(kSecond + 1);
  ShowInterstitialWhenReady();
  rec->Call([&] { net->ShowRewardedVideo(); });
  h.Step();
  EXPECT_EQ(rec->FrameOf("rewarded show failed " + std::to_string(DesktopAdNetwork::kErrorAdShowing)),
            engine::Time::FrameCount());
  EXPECT_EQ(net->View().cover, TestAdCover::Interstitial);
}

TEST(DesktopAdNetworkInitTest, LoadsBeforeInitFail) {
  EngineHarness h;
  DesktopAdNetwork net(TestAdScript{});
  Recorder rec(net);
  net.LoadInterstitial();
  net.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  h.Step(2 * kSecond);
  const std::string code = std::to_string(DesktopAdNetwork::kErrorNotInitialised);
  EXPECT_EQ(rec.events(), (Events{"banner load failed " + code, "interstitial load failed " + code}));
  EXPECT_FALSE(net.IsRewardedVideoAvailable()) << "no rewarded load without Init";
}

TEST(DesktopAdNetworkInitTest, WithoutAScriptInitReadsTheDataFolder) {
  EngineHarness h;
  ::unsetenv(TestAdScript::kEnvironmentVariable);
  std::ofstream(h.dataDir() / TestAdScript::kFileName) << "nofill";
  DesktopAdNetwork net;
  net.Init("0123abcd");
  EXPECT_EQ(net.Script().fill, TestAdFill::NoFill);
}

TEST(DesktopAdNetworkInitTest, DestroyingTheNetworkWhileItCoversGivesTheTouchesBack) {
  EngineHarness h;
  {
    DesktopAdNetwork net(TestAdScript{});
    net.Init("0123abcd");
    h.Step(kSecond + 1);
    net.ShowRewardedVideo();
    h.Step();
    EXPECT_TRUE(engine::Input::IsCaptureAll());
  }
  EXPECT_FALSE(engine::Input::IsCaptureAll());
  h.Step();
  h.TouchDown(0, {10, 10});
  h.Step();
  EXPECT_EQ(engine::Input::TouchCount(), 1);
}

}  // namespace
}  // namespace platform
