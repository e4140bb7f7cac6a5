// The game's ad layer over a scripted network: start-up calls, the event log, analytics, the
// callers' callbacks, the full-screen flag and the retries after failed loads.
#include "game/ads/ad_network_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/ads/fake_ad_network.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using platform::AdError;
using platform::AdPlacement;
using platform::FakeAdNetwork;
using Strings = std::vector<std::string>;

constexpr int kTwoSeconds = 120;  // headless frames

class AdNetworkManagerTest : public ::testing::Test {
 protected:
  AdNetworkManagerTest() {
    ads.SetNetwork(fake);
    ads.SetEventReporter([this](platform::AdAction a, platform::AdType t) {
      reports.push_back(std::string(platform::ToString(a)) + " " + std::string(platform::ToString(t)));
    });
  }
  // A callback that notes its name when it runs.
  std::function<void()> Note(const std::string& name) {
    return [this, name] { called.push_back(name); };
  }
  // Starts the manager on the first frame, as boot does.
  void Start() {
    h.Step();
    ads.Initialize();
    fake->ClearCalls();
  }

  testing_support::EngineHarness h;
  std::shared_ptr<FakeAdNetwork> fake = std::make_shared<FakeAdNetwork>();
  AdNetworkManager ads;
  Strings reports;
  Strings called;
};

TEST_F(AdNetworkManagerTest, InitializeStartsTheSdkInOrderWithTheProductionKey) {
  ads.Initialize();
  EXPECT_EQ(fake->Calls(), (Strings{"SetClientSideCallbacks:true", "Init:" + AdNetworkManager::AppKey,
                                    "ShouldTrackNetworkState:true", "ValidateIntegration", "LoadInterstitial"}));
}

TEST(AdNetworkManagerKeyTest, DebugModeUsesTheTestKey) {
  testing_support::ContentFixture content;
  content.Write("resources/KQ.Basic.Config.json", R"({"isDebugMode": true})");
  testing_support::EngineHarness h({content.root()});
  auto fake = std::make_shared<FakeAdNetwork>();
  AdNetworkManager ads;
  ads.SetNetwork(fake);
  ads.Initialize();
  EXPECT_EQ(fake->CountOf("Init:" + AdNetworkManager::TestAppKey), 1);
}

TEST(AdNetworkManagerKeyTest, TheKeysHaveTheSdkForm) {
  EXPECT_TRUE(std::regex_match(AdNetworkManager::AppKey, std::regex("[0-9a-f]{9}"))) << AdNetworkManager::AppKey;
  EXPECT_TRUE(std::regex_match(AdNetworkManager::TestAppKey, std::regex("[0-9a-f]{8}")))
      << AdNetworkManager::TestAppKey;
}

TEST_F(AdNetworkManagerTest, ASecondInitializeDoesNotDoubleTheHandlers) {
  ads.Initialize();
  ads.Initialize();
  fake->SendBannerAdClicked();
  EXPECT_EQ(ads.DebutText(), "BannerAdClickedEvent\n");
}

struct LogCase {
  const char* name;
  std::function<void(FakeAdNetwork&)> send;
  std::string line;
  std::string report;  // empty: none
};
// Cases print as their names in test listings.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class AdEventLogTest : public AdNetworkManagerTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(AdEventLogTest, EachEventWritesItsLineAndReportsItsAction) {
  Start();
  ads.DebugLog("earlier");
  GetParam().send(*fake);
  EXPECT_EQ(ads.DebutText(), "earlier\n" + GetParam().line + "\n");
  EXPECT_EQ(reports, GetParam().report.empty() ? Strings{} : Strings{GetParam().report});
}

const AdPlacement kPlacement{"DefaultRewardedVideo", "Coins", 25};
const AdError kError{509, "No fill"};

INSTANTIATE_TEST_SUITE_P(
    Events, AdEventLogTest,
    ::testing::Values(
        LogCase{"RewardedOpened", [](FakeAdNetwork& n) { n.SendRewardedVideoAdOpened(); }, "RewardedVideoAdOpenedEvent",
                ""},
        LogCase{"RewardedAvailableTrue", [](FakeAdNetwork& n) { n.SendRewardedVideoAvailabilityChanged(true); },
                "RewardedVideoAvailabilityChangedEvent value = True", ""},
        LogCase{"RewardedAvailableFalse", [](FakeAdNetwork& n) { n.SendRewardedVideoAvailabilityChanged(false); },
                "RewardedVideoAvailabilityChangedEvent value = False", ""},
        LogCase{"RewardedStarted", [](FakeAdNetwork& n) { n.SendRewardedVideoAdStarted(); },
                "RewardedVideoAdStartedEvent", "Show RewardedVideo"},
        LogCase{"RewardedEnded", [](FakeAdNetwork& n) { n.SendRewardedVideoAdEnded(); }, "RewardedVideoAdEndedEvent",
                ""},
        LogCase{"RewardedRewarded", [](FakeAdNetwork& n) { n.SendRewardedVideoAdRewarded(kPlacement); },
                "RewardedVideoAdRewardedEvent amount = 25 name = Coins", "RewardReceived RewardedVideo"},
        LogCase{"RewardedClosed", [](FakeAdNetwork& n) { n.SendRewardedVideoAdClosed(); }, "RewardedVideoAdClosedEvent",
                ""},
        LogCase{"RewardedShowFailed", [](FakeAdNetwork& n) { n.SendRewardedVideoAdShowFailed(kError); },
                "RewardedVideoAdShowFailedEvent code = 509 des = No fill", "FailedShow RewardedVideo"},
        LogCase{"RewardedClicked", [](FakeAdNetwork& n) { n.SendRewardedVideoAdClicked(kPlacement); },
                "RewardedVideoAdClickedEvent name = Coins", ""},
        LogCase{"InterstitialReady", [](FakeAdNetwork& n) { n.SendInterstitialAdReady(); }, "InterstitialAdReadyEvent",
                ""},
        LogCase{"InterstitialLoadFailed", [](FakeAdNetwork& n) { n.SendInterstitialAdLoadFailed(kError); },
                "InterstitialAdLoadFailedEvent code = 509 des = No fill", ""},
        LogCase{"InterstitialOpened", [](FakeAdNetwork& n) { n.SendInterstitialAdOpened(); },
                "InterstitialAdOpenedEvent", "Show Interstitial"},
        LogCase{"InterstitialShowSucceeded", [](FakeAdNetwork& n) { n.SendInterstitialAdShowSucceeded(); },
                "InterstitialAdShowSucceededEvent", ""},
        LogCase{"InterstitialShowFailed", [](FakeAdNetwork& n) { n.SendInterstitialAdShowFailed(kError); },
                "InterstitialAdShowFailedEvent code = 509 des = No fill", "FailedShow Interstitial"},
        LogCase{"InterstitialClicked", [](FakeAdNetwork& n) { n.SendInterstitialAdClicked(); },
                "InterstitialAdClickedEvent", "Clicked Interstitial"},
        LogCase{"InterstitialClosed", [](FakeAdNetwork& n) { n.SendInterstitialAdClosed(); },
                "InterstitialAdClosedEvent", ""},
        LogCase{"BannerLoaded", [](FakeAdNetwork& n) { n.SendBannerAdLoaded(); }, "BannerAdLoadedEvent",
                "Loaded Banner"},
        LogCase{"BannerLoadFailed", [](FakeAdNetwork& n) { n.SendBannerAdLoadFailed(kError); },
                "BannerAdLoadFailedEvent code = 509 des = No fill", ""},
        LogCase{"BannerClicked", [](FakeAdNetwork& n) { n.SendBannerAdClicked(); }, "BannerAdClickedEvent",
                "Clicked Banner"},
        LogCase{"BannerScreenPresented", [](FakeAdNetwork& n) { n.SendBannerAdScreenPresented(); },
                "BannerAdScreenPresentedEvent", ""},
        LogCase{"BannerScreenDismissed", [](FakeAdNetwork& n) { n.SendBannerAdScreenDismissed(); },
                "BannerAdScreenDismissedEvent", ""},
        LogCase{"BannerLeftApplication", [](FakeAdNetwork& n) { n.SendBannerAdLeftApplication(); },
                "BannerAdLeftApplicationEvent", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkManagerTest, EveryAdRequestClearsTheLog) {
  Start();
  for (auto request : std::vector<std::function<void()>>{
           [&] { ads.LoadBanner(); }, [&] { ads.ShowInterstitial(nullptr, nullptr); },
           [&] { ads.ShowRewardVideo(nullptr, nullptr, nullptr); }, [&] { ads.InitDebugLog(); }}) {
    ads.DebugLog("old");
    request();
    EXPECT_EQ(ads.DebutText(), "");
  }
}

TEST_F(AdNetworkManagerTest, AnInterstitialThatIsNotReadyFailsWithinTheCallAndNeverCloses) {
  Start();
  ads.ShowInterstitial(Note("closed"), Note("error"));
  EXPECT_EQ(called, Strings{"error"});
  EXPECT_EQ(reports, Strings{"Request Interstitial"}) << "a request is reported even when none is ready";
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  EXPECT_EQ(fake->CountOf("ShowInterstitial"), 0);
  fake->SendInterstitialAdClosed();
  EXPECT_EQ(called, Strings{"error"}) << "the callbacks were forgotten";
}

TEST_F(AdNetworkManagerTest, AShownInterstitialLoadsTheNextBeforeItsCallerHearsTheClose) {
  Start();
  fake->SetInterstitialReady(true);
  ads.ShowInterstitial(
      [&] {
        called.push_back("closed");
        EXPECT_EQ(fake->Calls().back(), "LoadInterstitial") << "the next one is asked for first";
        EXPECT_FALSE(ads.IsFullScreenAdShowing());
      },
      Note("error"));
  EXPECT_EQ(fake->CountOf("ShowInterstitial"), 1);
  EXPECT_TRUE(ads.IsInterstitialShowing());
  EXPECT_TRUE(ads.IsFullScreenAdShowing()) << "from the show request on";
  fake->SendInterstitialAdOpened();
  fake->SendInterstitialAdShowSucceeded();
  EXPECT_TRUE(ads.IsFullScreenAdShowing());
  fake->SendInterstitialAdClosed();
  EXPECT_EQ(called, Strings{"closed"});
  fake->SendInterstitialAdShowFailed(kError);
  EXPECT_EQ(called, Strings{"closed"}) << "both callbacks are forgotten at the close";
}

TEST_F(AdNetworkManagerTest, AnInterstitialShowFailureCallsTheErrorAndLoadsAgainTwoSecondsLater) {
  Start();
  fake->SetInterstitialReady(true);
  ads.ShowInterstitial(Note("closed"), Note("error"));
  fake->SendInterstitialAdShowFailed(kError);
  EXPECT_EQ(called, Strings{"error"});
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  h.Step(kTwoSeconds - 1);
  EXPECT_EQ(fake->CountOf("LoadInterstitial"), 0);
  h.Step();
  EXPECT_EQ(fake->CountOf("LoadInterstitial"), 1);
  fake->SendInterstitialAdClosed();
  EXPECT_EQ(called, Strings{"error"});
}

TEST_F(AdNetworkManagerTest, ARewardedVideoThatIsNotAvailableFailsWithinTheCall) {
  Start();
  ads.ShowRewardVideo(Note("reward"), Note("error"), Note("closed"));
  EXPECT_EQ(called, Strings{"error"});
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  fake->SendRewardedVideoAdRewarded(kPlacement);
  fake->SendRewardedVideoAdClosed();
  EXPECT_EQ(called, Strings{"error"});
}

struct RewardOrderCase {
  const char* name;
  bool rewardFirst;
};
// Cases print as their names in test listings.
void PrintTo(const RewardOrderCase& c, std::ostream* os) { *os << c.name; }

class RewardOrderTest : public AdNetworkManagerTest, public ::testing::WithParamInterface<RewardOrderCase> {};

TEST_P(RewardOrderTest, TheRewardPaysWhetherItComesBeforeOrAfterTheClose) {
  Start();
  fake->SetRewardedVideoAvailable(true);
  ads.ShowRewardVideo(Note("reward"), Note("error"), Note("closed"));
  EXPECT_TRUE(ads.IsRewardShowing());
  fake->SendRewardedVideoAdOpened();
  fake->SendRewardedVideoAdStarted();
  fake->SendRewardedVideoAdEnded();
  if (GetParam().rewardFirst) {
    fake->SendRewardedVideoAdRewarded(kPlacement);
    fake->SendRewardedVideoAdClosed();
    EXPECT_EQ(called, (Strings{"reward", "closed"}));
  } else {
    fake->SendRewardedVideoAdClosed();
    EXPECT_FALSE(ads.IsFullScreenAdShowing()) << "the close ends the showing, the reward may follow";
    fake->SendRewardedVideoAdRewarded(kPlacement);
    EXPECT_EQ(called, (Strings{"closed", "reward"}));
  }
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  fake->SendRewardedVideoAdRewarded(kPlacement);
  fake->SendRewardedVideoAdShowFailed(kError);
  fake->SendRewardedVideoAdClosed();
  EXPECT_EQ(called.size(), 2u) << "late or repeated events called a caller again";
}

INSTANTIATE_TEST_SUITE_P(Orders, RewardOrderTest,
                         ::testing::Values(RewardOrderCase{"RewardThenClose", true},
                                           RewardOrderCase{"CloseThenReward", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Guards the fault where the failure screen moved on twice (and skipped a stage) because a
// closed event came after the show failure.
TEST_F(AdNetworkManagerTest, AClosedEventAfterAShowFailureDoesNotCallTheCallerAgain) {
  Start();
  fake->SetRewardedVideoAvailable(true);
  ads.ShowRewardVideo(Note("reward"), Note("error"), Note("closed"));
  fake->SendRewardedVideoAdShowFailed(kError);
  EXPECT_EQ(called, Strings{"error"});
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  fake->SendRewardedVideoAdClosed();
  fake->SendRewardedVideoAdRewarded(kPlacement);
  EXPECT_EQ(called, Strings{"error"});
}

TEST_F(AdNetworkManagerTest, ASecondShowReplacesAllThreeCallbacks) {
  Start();
  fake->SetRewardedVideoAvailable(true);
  ads.ShowRewardVideo(Note("reward 1"), Note("error 1"), Note("closed 1"));
  ads.ShowRewardVideo(Note("reward 2"), Note("error 2"), Note("closed 2"));
  fake->SendRewardedVideoAdRewarded(kPlacement);
  fake->SendRewardedVideoAdClosed();
  EXPECT_EQ(called, (Strings{"reward 2", "closed 2"}));
  ads.ShowRewardVideo(Note("reward 3"), Note("error 3"), Note("closed 3"));
  ads.ShowRewardVideo(Note("reward 4"), Note("error 4"), Note("closed 4"));
  fake->SendRewardedVideoAdShowFailed(kError);
  EXPECT_EQ(called.back(), "error 4");
}

TEST_F(AdNetworkManagerTest, ACallbackMayStartTheNextAdWithoutLosingItsCallbacks) {
  Start();
  fake->SetRewardedVideoAvailable(true);
  ads.ShowRewardVideo(nullptr, nullptr, [&] { ads.ShowRewardVideo(Note("reward 2"), nullptr, Note("closed 2")); });
  fake->SendRewardedVideoAdClosed();
  EXPECT_TRUE(ads.IsRewardShowing()) << "the show started by the callback is on";
  fake->SendRewardedVideoAdRewarded(kPlacement);
  fake->SendRewardedVideoAdClosed();
  EXPECT_EQ(called, (Strings{"reward 2", "closed 2"}));
}

TEST_F(AdNetworkManagerTest, TheBannerShowsOnlyAfterALoadAndItsCompletionRunsOnEveryLoad) {
  Start();
  int loads = 0;
  ads.LoadBanner([&] {
    ++loads;
    ads.ShowBanner();
  });
  EXPECT_EQ(fake->Calls(), Strings{"LoadBanner:Bottom"});
  ads.ShowBanner();
  ads.HideBanner();
  EXPECT_EQ(fake->CountOf("DisplayBanner") + fake->CountOf("HideBanner"), 0) << "nothing before the first load";
  fake->SendBannerAdLoaded();
  EXPECT_TRUE(ads.IsCompletedLoadBanner());
  EXPECT_EQ(fake->CountOf("DisplayBanner"), 1);
  ads.HideBanner();
  EXPECT_EQ(fake->CountOf("HideBanner"), 1);
  fake->SendBannerAdLoaded();
  EXPECT_EQ(loads, 2);
  ads.DeleteBanner();
  EXPECT_FALSE(ads.IsCompletedLoadBanner());
  EXPECT_EQ(fake->CountOf("DestroyBanner"), 1);
  ads.ShowBanner();
  EXPECT_EQ(fake->CountOf("DisplayBanner"), 2) << "a deleted banner is not displayed";
}

TEST_F(AdNetworkManagerTest, ThreeBannerFailuresInARowLeadToThreeLoadsEachTwoSecondsAfterItsFailure) {
  Start();
  int loads = 0;
  ads.LoadBanner([&] { ++loads; });
  fake->ClearCalls();
  for (int failure = 1; failure <= 3; ++failure) {
    fake->SendBannerAdLoadFailed(kError);
    h.Step(kTwoSeconds - 1);
    EXPECT_EQ(fake->CountOf("LoadBanner:Bottom"), failure - 1) << "too early after failure " << failure;
    h.Step();
    EXPECT_EQ(fake->CountOf("LoadBanner:Bottom"), failure) << "no retry 2 s after failure " << failure;
  }
  fake->SendBannerAdLoaded();
  EXPECT_EQ(loads, 1) << "the completion survives the failures";
  h.Step(3 * kTwoSeconds);
  EXPECT_EQ(fake->CountOf("LoadBanner:Bottom"), 3);
}

TEST_F(AdNetworkManagerTest, FailuresCloseTogetherEachGetTheirOwnRetry) {
  Start();
  fake->SendInterstitialAdLoadFailed(kError);
  h.Step(30);
  fake->SendInterstitialAdLoadFailed(kError);
  h.Step(kTwoSeconds - 30);
  EXPECT_EQ(fake->CountOf("LoadInterstitial"), 1);
  h.Step(30);
  EXPECT_EQ(fake->CountOf("LoadInterstitial"), 2);
}

TEST_F(AdNetworkManagerTest, ANewNetworkCancelsTheOldOnesRetriesAndEvents) {
  Start();
  fake->SendBannerAdLoadFailed(kError);
  auto other = std::make_shared<FakeAdNetwork>();
  ads.SetNetwork(other);
  h.Step(kTwoSeconds + 1);
  EXPECT_EQ(fake->CountOf("LoadBanner:Bottom"), 0);
  EXPECT_EQ(other->CountOf("LoadBanner:Bottom"), 0);
  fake->SendBannerAdClicked();
  EXPECT_EQ(ads.DebutText(), "BannerAdLoadFailedEvent code = 509 des = No fill\n");
}

TEST_F(AdNetworkManagerTest, PauseIsPassedToTheSdk) {
  ads.OnApplicationPause(true);
  ads.OnApplicationPause(false);
  EXPECT_EQ(fake->Calls(), (Strings{"OnApplicationPause:true", "OnApplicationPause:false"}));
}

TEST(AdNetworkManagerNoNetworkTest, WithoutANetworkNothingIsAvailableAndCallersStillGoOn) {
  testing_support::EngineHarness h;
  AdNetworkManager ads;
  ads.Initialize();
  EXPECT_TRUE(h.log().Contains("no ad network", engine::LogLevel::Warning));
  int errors = 0;
  ads.ShowInterstitial(nullptr, [&] { ++errors; });
  ads.ShowRewardVideo(
      nullptr, [&] { ++errors; }, nullptr);
  EXPECT_EQ(errors, 2);
  EXPECT_FALSE(ads.IsRewardVideoValid());
  ads.LoadBanner();
  ads.ShowBanner();
  ads.DeleteBanner();
}

TEST(AdNetworkManagerResetTest, ResetForgetsTheRunButIsReadyForTheNextBoot) {
  testing_support::EngineHarness h;
  auto fake = std::make_shared<FakeAdNetwork>();
  AdNetworkManager ads;
  ads.SetNetwork(fake);
  ads.Initialize();
  fake->SetInterstitialReady(true);
  ads.ShowInterstitial(nullptr, nullptr);
  fake->SendBannerAdLoaded();
  ads.Reset();
  EXPECT_EQ(ads.Network(), nullptr);
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  EXPECT_FALSE(ads.IsCompletedLoadBanner());
  EXPECT_EQ(ads.DebutText(), "");
  fake->SendBannerAdClicked();
  EXPECT_EQ(ads.DebutText(), "") << "the old network's events still reach the manager";
}

}  // namespace
}  // namespace Vorn
