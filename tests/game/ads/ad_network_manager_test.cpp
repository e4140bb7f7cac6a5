// AdNetworkManager's full-screen flag is either format, and the engine reset clears both.
#include "game/ads/ad_network_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"

namespace Vorn {
namespace {

TEST(AdNetworkManager, FullScreenWhileEitherFormatShowsAndResetClearsBoth) {
  auto& ads = AdNetworkManager::Instance();
  ads.SetRewardShowing(false);
  ads.SetInterstitialShowing(false);
  EXPECT_FALSE(ads.IsFullScreenAdShowing());
  ads.SetRewardShowing(true);
  EXPECT_TRUE(ads.IsFullScreenAdShowing());
  ads.SetInterstitialShowing(true);
  ads.SetRewardShowing(false);
  EXPECT_TRUE(ads.IsFullScreenAdShowing());
  engine::EngineReset::RunAll();
  EXPECT_FALSE(AdNetworkManager::Instance().IsInterstitialShowing());
  EXPECT_FALSE(AdNetworkManager::Instance().IsFullScreenAdShowing());
}

}  // namespace
}  // namespace Vorn
