// The ad layer's part of the start-up: the SDK starts, the banner is asked for and shown once
// it has loaded, on the network that boot handed in.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_device.h"
#include "game/ads/ad_network_manager.h"
#include "game/game_components.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/ads/fake_ad_network.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

TEST(BootAdsTest, BootStartsTheSdkAndShowsTheBannerWhenItHasLoaded) {
  EngineHarness h;
  auto fake = std::make_shared<platform::FakeAdNetwork>();
  AdNetworkManager::Instance().SetNetwork(fake);
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("Boot"));
  ASSERT_TRUE(h.StepUntil([&] { return fake->CountOf("LoadBanner:Bottom") == 1; }, 10));
  EXPECT_EQ(fake->CountOf("Init:" + AdNetworkManager::AppKey), 1);
  EXPECT_EQ(fake->CountOf("LoadInterstitial"), 1);
  EXPECT_EQ(fake->CountOf("DisplayBanner"), 0) << "shown before it loaded";
  fake->SendBannerAdLoaded();
  EXPECT_EQ(fake->CountOf("DisplayBanner"), 1);
  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 120));
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST(BootAdsTest, WithTheDesktopNetworkTheBannerIsOnScreenAfterBoot) {
  EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  auto net = std::make_shared<platform::DesktopAdNetwork>(platform::TestAdScript{});
  AdNetworkManager::Instance().SetNetwork(net);
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("Boot"));
  ASSERT_TRUE(h.StepUntil([&] { return net->View().bannerVisible; }, 30));
  EXPECT_TRUE(AdNetworkManager::Instance().IsCompletedLoadBanner());
  EXPECT_EQ(AdNetworkManager::Instance().DebutText(), "BannerAdLoadedEvent\n");
  h.Step();
  const platform::AdRect r = net->View().banner;
  // Four pixels in from the banner's bottom-right corner; device rows count from the top.
  const engine::Color c = h.device()->ReadPixel(static_cast<int>(r.x + r.w - 4), 750 - static_cast<int>(r.y + 4));
  EXPECT_NEAR(c.r, 38 / 255.0f, 0.02f);
  EXPECT_NEAR(c.b, 72 / 255.0f, 0.02f);
}

}  // namespace
}  // namespace Vorn
