// Ad actions reach the game-analytics service through the services boot installs, also before
// that service has been started.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/ads/ad_network_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/services/game_services.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/analytics/scripted_game_event_analytics.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(AdAnalyticsReportTest, AdEventsBeforeGameEventAnalyticsStartsAreRecorded) {
  testing_support::EngineHarness h;
  auto ads = std::make_shared<platform::FakeAdNetwork>();
  auto analytics = std::make_shared<platform::ScriptedGameEventAnalytics>();
  GameServices services;
  services.adNetwork = ads;
  services.gameAnalytics = analytics;
  InstallServices(services);
  ASSERT_EQ(AdNetworkManager::Instance().Network(), ads.get()) << "the installed network is the one the game uses";

  AdNetworkManager::Instance().Initialize();
  ads->SendBannerAdLoaded();
  ASSERT_FALSE(ProgressAnalyticsManager::IsInitialized());
  EXPECT_TRUE(Has(analytics->Calls(), "ad|Loaded|Banner|fake|DefaultPlacement"))
      << "the ad event waited for the analytics start";

  ProgressAnalyticsManager::Initialize();
  ads->SetInterstitialReady(true);
  AdNetworkManager::Instance().ShowInterstitial(nullptr, nullptr);
  ads->SendInterstitialAdOpened();
  // The network's own identifier, never a fixed vendor's.
  EXPECT_TRUE(Has(analytics->Calls(), "ad|Request|Interstitial|fake|DefaultPlacement"));
  EXPECT_TRUE(Has(analytics->Calls(), "ad|Show|Interstitial|fake|DefaultPlacement"));
}

TEST(AdAnalyticsReportTest, TheDesktopServicesIncludeTheTestAdNetwork) {
  testing_support::EngineHarness h;
  InstallServices(MakeDesktopServices());
  ASSERT_NE(AdNetworkManager::Instance().Network(), nullptr);
  EXPECT_EQ(AdNetworkManager::Instance().Network()->NetworkName(), "desktop-test");
}

}  // namespace
}  // namespace Vorn
