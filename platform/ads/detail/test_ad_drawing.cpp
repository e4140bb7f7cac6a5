// DrawTestAds: plain test creatives in the painter's shapes and text, scaled with the screen.
#include "platform/ads/detail/test_ad_drawing.h"

#include <string>

#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "platform/ads/desktop_ad_network.h"

namespace platform::detail {
namespace {

using engine::Color;
using engine::RectF;

// The view is in y-up screen points; the painter counts rows from the top.
RectF ToDevice(const AdRect& r, float screenHeight) { return {r.x, screenHeight - r.y - r.h, r.w, r.h}; }

constexpr Color Rgb(int r, int g, int b, int a = 255) { return Color::Rgb(r, g, b, a); }

void DrawBanner(engine::Painter& p, const RectF& r) {
  const float s = r.h / DesktopAdNetwork::kBannerHeight;
  p.FillRect(r, Rgb(38, 50, 72));
  p.FillRect({r.x, r.y, r.w, 2.0f * s}, Rgb(255, 196, 0));
  // The "Ad" badge test modes put in a corner, so nobody takes it for the game's own UI.
  p.FillRoundedRect({r.x + 6 * s, r.y + 8 * s, 26 * s, 16 * s}, 3 * s, Rgb(255, 196, 0));
  p.DrawText("Ad", engine::Font{"DejaVuSans-Bold", 11 * s}, {r.x + 19 * s, r.y + 16 * s}, Rgb(38, 50, 72),
             engine::TextAnchor::MiddleCenter);
  p.DrawText("Test banner", engine::Font{"DejaVuSans-Bold", 20 * s}, {r.x + r.w * 0.5f + 10 * s, r.y + r.h * 0.5f},
             Color::White(), engine::TextAnchor::MiddleCenter);
}

void DrawCloseButton(engine::Painter& p, const RectF& r) {
  const glm::vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const float radius = r.w * 0.5f;
  p.FillCircle(c, radius, Rgb(0, 0, 0, 170));
  p.StrokeCircle(c, radius - 1.5f, 3.0f, Color::White());
  const float a = radius * 0.38f;
  const glm::vec2 d1[] = {{c.x - a, c.y - a}, {c.x + a, c.y + a}};
  const glm::vec2 d2[] = {{c.x - a, c.y + a}, {c.x + a, c.y - a}};
  p.StrokePolyline(d1, radius * 0.16f, Color::White());
  p.StrokePolyline(d2, radius * 0.16f, Color::White());
}

// Opaque over the whole screen: the network tells the render system so, which then draws nothing under it.
void DrawCover(engine::Painter& p, float w, float h, const TestAdView& view) {
  const float s = h / DesktopAdNetwork::kReferenceHeight;
  const bool rewarded = view.cover == TestAdCover::RewardedVideo;
  if (rewarded)
    p.FillVerticalGradient({0, 0, w, h}, Rgb(58, 24, 94), Rgb(18, 12, 40));
  else
    p.FillVerticalGradient({0, 0, w, h}, Rgb(20, 92, 140), Rgb(10, 34, 64));
  const glm::vec2 mid{w * 0.5f, h * 0.5f};
  // A card in the middle stands for the advertiser's creative.
  const RectF card{mid.x - 300 * s, mid.y - 170 * s, 600 * s, 320 * s};
  p.FillRoundedRect(card, 28 * s, Rgb(255, 255, 255, 36));
  p.FillRoundedRect({24 * s, 24 * s, 150 * s, 36 * s}, 8 * s, Rgb(255, 196, 0));
  p.DrawText("TEST AD", engine::Font{"DejaVuSans-Bold", 20 * s}, {99 * s, 42 * s}, Rgb(38, 50, 72),
             engine::TextAnchor::MiddleCenter);
  p.DrawText(rewarded ? "Test rewarded video" : "Test interstitial", engine::Font{"DejaVuSans-Bold", 46 * s},
             {mid.x, mid.y - 90 * s}, Color::White(), engine::TextAnchor::MiddleCenter);
  if (rewarded) {
    if (view.countdownSeconds > 0) {
      p.StrokeCircle({mid.x, mid.y + 30 * s}, 52 * s, 8 * s, Rgb(255, 196, 0));
      p.DrawText(std::to_string(view.countdownSeconds), engine::Font{"DejaVuSans-Bold", 56 * s},
                 {mid.x, mid.y + 30 * s}, Color::White(), engine::TextAnchor::MiddleCenter);
      p.DrawText("Reward in " + std::to_string(view.countdownSeconds) + " s", engine::Font{"DejaVuSans", 24 * s},
                 {mid.x, mid.y + 110 * s}, Rgb(230, 220, 255), engine::TextAnchor::MiddleCenter);
    } else {
      p.DrawText("Reward granted", engine::Font{"DejaVuSans-Bold", 40 * s}, {mid.x, mid.y + 30 * s}, Rgb(255, 214, 64),
                 engine::TextAnchor::MiddleCenter);
    }
  } else {
    p.DrawText("A test creative from the desktop ad network", engine::Font{"DejaVuSans", 24 * s},
               {mid.x, mid.y + 10 * s}, Rgb(220, 236, 255), engine::TextAnchor::MiddleCenter);
  }
  if (view.closeButtonVisible) DrawCloseButton(p, ToDevice(view.closeButton, h));
}

}  // namespace

void DrawTestAds(engine::RenderDevice& device, const TestAdView& view) {
  engine::Painter& p = device.GetPainter();
  if (view.bannerVisible) DrawBanner(p, ToDevice(view.banner, static_cast<float>(device.Height())));
  if (view.cover != TestAdCover::None)
    DrawCover(p, static_cast<float>(device.Width()), static_cast<float>(device.Height()), view);
}

}  // namespace platform::detail
