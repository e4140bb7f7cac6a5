// What the desktop test network draws: the banner where its view says, full-screen creatives
// over the whole frame, the close button only once it can be pressed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/color.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "platform/ads/desktop_ad_network.h"
#include "tests/support/engine_harness.h"

namespace platform {
namespace {

using testing_support::EngineHarness;

constexpr int kFramesPerSecond = 60;

bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

class TestAdDrawingTest : public ::testing::Test {
 protected:
  TestAdDrawingTest() { net.Init("0123abcd"); }
  // A device pixel: rows counted from the top.
  engine::Color Pixel(float x, float y) { return h.device()->ReadPixel(static_cast<int>(x), static_cast<int>(y)); }
  // The pixel under a screen point (y up), where touches and the view's rectangles live.
  engine::Color At(float x, float y) {
    const glm::vec2 d = engine::Screen::ToDevicePixel({x, y}, static_cast<float>(engine::Screen::Height()));
    return Pixel(d.x, d.y);
  }
  // Set VORN_TEST_SCREENSHOT_DIR to keep the frames for a look.
  void Keep(const std::string& name) {
    if (const char* dir = std::getenv("VORN_TEST_SCREENSHOT_DIR")) {
      EXPECT_TRUE(h.Screenshot(std::filesystem::path(dir) / name));
    }
  }

  EngineHarness h{{.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750}};
  DesktopAdNetwork net{TestAdScript{}};
  const engine::Color bannerFill = engine::Color::Rgb(38, 50, 72);
};

TEST_F(TestAdDrawingTest, TheBannerIsDrawnInItsRectAndNothingElseIsCovered) {
  net.LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
  net.DisplayBanner();
  h.Step(DesktopAdNetwork::kBannerLoadFrames + 1);
  Keep("test-banner.png");
  const AdRect r = net.View().banner;
  EXPECT_TRUE(Near(At(r.x + r.w - 4, r.y + 4), bannerFill));
  EXPECT_FALSE(Near(At(r.x - 4, r.y + 4), bannerFill)) << "drawn beyond its left edge";
  EXPECT_FALSE(Near(At(r.x + 10, r.y + r.h + 4), bannerFill)) << "drawn above its top edge";
  net.HideBanner();
  h.Step();
  EXPECT_FALSE(Near(At(r.x + r.w - 4, r.y + 4), bannerFill)) << "a hidden banner is still drawn";
}

TEST_F(TestAdDrawingTest, TheInterstitialCoversTheFrameAndItsCloseButtonAppearsAfterTwoSeconds) {
  h.Step();
  const engine::Color before = Pixel(20, 700);
  net.LoadInterstitial();
  h.Step(kFramesPerSecond + 1);
  net.ShowInterstitial();
  h.Step();
  const AdRect button = net.View().closeButton;
  const glm::vec2 close{button.x + button.w * 0.5f, button.y + button.h - 2.0f};  // on its white ring
  EXPECT_FALSE(Near(Pixel(20, 700), before)) << "the creative does not cover the corner";
  EXPECT_FALSE(Near(At(close.x, close.y), engine::Color::White()));
  h.Step(2 * kFramesPerSecond);
  Keep("test-interstitial.png");
  EXPECT_TRUE(Near(At(close.x, close.y), engine::Color::White())) << "no close button after 2 s";
}

TEST_F(TestAdDrawingTest, TheRewardedVideoShowsItsCountdown) {
  h.Step(kFramesPerSecond + 1);
  net.ShowRewardedVideo();
  h.Step(2 * kFramesPerSecond);
  Keep("test-rewarded-countdown.png");
  EXPECT_EQ(net.View().countdownSeconds, 3);
  const engine::Color ring = engine::Color::Rgb(255, 196, 0);
  // The countdown ring sits 52 reference pixels around the centre, 30 below the middle.
  EXPECT_TRUE(Near(Pixel(667, 375 + 30 - 52), ring));
  h.Step(3 * kFramesPerSecond);
  Keep("test-rewarded-done.png");
  EXPECT_FALSE(Near(Pixel(667, 375 + 30 - 52), ring)) << "the countdown stays after it ran out";
}

}  // namespace
}  // namespace platform
