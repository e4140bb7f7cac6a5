// ImageCaptureManager: the trim window, the merge blend, the screenshot after a frame and the
// off-screen camera shot.
#include "game/services/image_capture_manager.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/texture.h"
#include "engine/task/task.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;

// Every pixel names its own coordinates, so a copied block shows where it came from.
Color32 CoordinateColour(int x, int y) {
  return {static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(y & 0xFF),
          static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4)), 255};
}

Texture2D CoordinateTexture(int w, int h) {
  Texture2D t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, CoordinateColour(x, y));
  return t;
}

struct TrimCase {
  int baseW, baseH;
  engine::RectF rect;
  int firstX, firstY;  // the base pixel that lands at the result's (0, 0)
  int w, h;
};

class TrimTextureTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTextureTest, CopiesTheBlockAroundTheRectsCentreOffset) {
  const TrimCase& c = GetParam();
  Texture2D base = CoordinateTexture(c.baseW, c.baseH);
  auto out = ImageCaptureManager::Instance().TrimTexture(base, c.rect, TextureFormat::RGBA32);
  ASSERT_EQ(out->Width(), c.w);
  ASSERT_EQ(out->Height(), c.h);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      ASSERT_EQ(out->GetPixel(x, y), CoordinateColour(c.firstX + x, c.firstY + y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Windows, TrimTextureTest,
                         ::testing::Values(
                             // (0, 0) 100 x 50 on 400 x 300 copies (150, 125) .. (249, 174).
                             TrimCase{400, 300, {0, 0, 100, 50}, 150, 125, 100, 50},
                             // Off the centre in both axes: 200 + 37 - 30 = 207, 150 - 21 - 20 = 109.
                             TrimCase{400, 300, {37, -21, 60, 40}, 207, 109, 60, 40},
                             // Odd sizes use integer halves: 401 / 2 = 200, 51 / 2 = 25; 301 / 2 = 150, 33 / 2 = 16.
                             TrimCase{401, 301, {-90, 60, 51, 33}, 200 - 90 - 25, 150 + 60 - 16, 51, 33},
                             // Fractions are truncated: x 10.7 -> 10, w 20.9 -> 20, y -5.5 -> -5, h 9.99 -> 9.
                             TrimCase{64, 48, {10.7f, -5.5f, 20.9f, 9.99f}, 32 + 10 - 10, 24 - 5 - 4, 20, 9},
                             // The whole texture.
                             TrimCase{40, 30, {0, 0, 40, 30}, 0, 0, 40, 30}));

TEST(TrimTextureErrors, ARectangleReachingOutsideTheTextureIsAnArgumentError) {
  Texture2D base = CoordinateTexture(100, 80);
  for (engine::RectF r : {engine::RectF{31, 0, 40, 10}, engine::RectF{0, -36, 10, 10}, engine::RectF{0, 0, 0, 10},
                          engine::RectF{0, 0, 101, 10}}) {
    try {
      ImageCaptureManager::Instance().TrimTexture(base, r, TextureFormat::RGBA32);
      ADD_FAILURE() << "no error for " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    } catch (const engine::ArgumentError& e) {
      EXPECT_EQ(e.ParamName(), "rect");
    }
  }
}

TEST(TrimTextureFormat, AFormatWithoutAlphaMakesTheCopyOpaque) {
  Texture2D base(10, 10);
  base.SetPixel(5, 5, {10, 20, 30, 40});
  auto out = ImageCaptureManager::Instance().TrimTexture(base, {0, 0, 2, 2}, TextureFormat::RGB24);
  EXPECT_EQ(out->GetPixel(1, 1), (Color32{10, 20, 30, 255}));
}

Texture2D Filled(int w, int h, Color32 c) {
  Texture2D t(w, h);
  t.SetPixels32(std::vector<Color32>(static_cast<size_t>(w) * h, c));
  return t;
}

struct MergeCase {
  Color32 base, additive, expected;
};

class MergeTextureTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTextureTest, BlendsEveryChannelByTheAdditivesAlpha) {
  auto out =
      ImageCaptureManager::Instance().MergeTexture(Filled(4, 3, GetParam().base), Filled(4, 3, GetParam().additive));
  ASSERT_EQ(out->Width(), 4);
  ASSERT_EQ(out->Height(), 3);
  EXPECT_EQ(out->Format(), TextureFormat::ARGB32);
  for (const Color32& p : out->GetPixels32()) ASSERT_EQ(p, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Alphas, MergeTextureTest,
                         ::testing::Values(
                             // Fully transparent additive: the base, alpha kept.
                             MergeCase{{200, 100, 0, 90}, {0, 255, 255, 0}, {200, 100, 0, 90}},
                             // Fully opaque additive: the additive, alpha 1.
                             MergeCase{{200, 100, 0, 90}, {0, 255, 12, 255}, {0, 255, 12, 255}},
                             // Half: a = 128/255; colours mix, alpha = 1 * (1 - a) + a * a = 0.750 -> 191.
                             MergeCase{{200, 100, 0, 255}, {0, 100, 200, 128}, {100, 100, 100, 191}}));

TEST(MergeTextureErrors, AnAdditiveWithFewerPixelsIsAnArgumentError) {
  try {
    ImageCaptureManager::Instance().MergeTexture(Filled(4, 4, {}), Filled(3, 4, {}));
    ADD_FAILURE() << "no error";
  } catch (const engine::ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "additiveTexture");
  }
}

TEST(MergeTextureMixedPixels, EachPixelUsesItsOwnAdditiveAlpha) {
  Texture2D base = Filled(2, 1, {255, 0, 0, 255});
  Texture2D add(2, 1);
  add.SetPixel(0, 0, {0, 0, 255, 255});
  add.SetPixel(1, 0, {0, 0, 255, 0});
  auto out = ImageCaptureManager::Instance().MergeTexture(base, add);
  EXPECT_EQ(out->GetPixel(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(out->GetPixel(1, 0), (Color32{255, 0, 0, 255}));
}

// Captures through a real headless device.
class CaptureTest : public ::testing::Test {
 protected:
  static constexpr int kW = 160;
  static constexpr int kH = 90;
  testing_support::EngineHarness h{{{}, kW, kH}};
  const Color32 kTop{200, 40, 40, 255};
  const Color32 kBottom{40, 40, 200, 255};
  engine::Camera* camera = nullptr;

  void SetUp() override {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
    camera->SetBackgroundGradient(true, engine::Color::Rgb(kTop.r, kTop.g, kTop.b),
                                  engine::Color::Rgb(kBottom.r, kBottom.g, kBottom.b));
  }
};

bool Near(Color32 a, Color32 b, int tol = 12) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

TEST_F(CaptureTest, TheScreenshotCompletesAfterOneFrameWithRowZeroAtTheBottom) {
  auto task = ImageCaptureManager::Instance().CaptureTexture(TextureFormat::RGBA32);
  EXPECT_FALSE(task.IsCompleted());
  h.Step();
  ASSERT_TRUE(task.IsCompleted());
  auto shot = task.GetResult();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), kW);
  EXPECT_EQ(shot->Height(), kH);
  EXPECT_TRUE(Near(shot->GetPixel(kW / 2, 0), kBottom));
  EXPECT_TRUE(Near(shot->GetPixel(kW / 2, kH - 1), kTop));
  ASSERT_NE(shot->Applied(), nullptr);
  EXPECT_TRUE(shot->Applied()->IsValid());
}

TEST_F(CaptureTest, TheCameraShotHasTheRequestedSizeAndLeavesTheScreenAsItWas) {
  auto* dot = engine::GameObject::Create("Dot");
  auto* shape = dot->AddComponent<engine::ShapeRenderer>();
  shape->SetKind(engine::ShapeKind::Circle);
  shape->SetRadius(1.0f);
  shape->SetColor(engine::Color::Rgb(20, 220, 60));
  h.Step();
  auto shot = ImageCaptureManager::Instance().CaptureTexture(*camera, 64, 48, TextureFormat::RGB24);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 64);
  EXPECT_EQ(shot->Height(), 48);
  EXPECT_TRUE(Near(shot->GetPixel(32, 24), {20, 220, 60, 255}));
  EXPECT_TRUE(Near(shot->GetPixel(1, 0), kBottom));
  EXPECT_TRUE(Near(shot->GetPixel(1, 47), kTop));
  EXPECT_EQ(engine::Screen::Width(), kW);
  EXPECT_EQ(engine::Screen::Height(), kH);
  // The next frame still draws to the screen at its own size.
  h.Step();
  EXPECT_EQ(h.device()->Width(), kW);
  engine::Color centre = h.device()->ReadPixel(kW / 2, kH / 2);
  EXPECT_NEAR(centre.g, 220 / 255.0f, 0.05f);
}

}  // namespace
}  // namespace Vorn

namespace Vorn {
namespace {

TEST(CaptureWithoutADevice, TheScreenshotFailsAndTheCameraShotIsNull) {
  testing_support::EngineHarness h;  // no render device
  auto task = ImageCaptureManager::Instance().CaptureTexture(TextureFormat::RGBA32);
  h.Step();
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_THROW(task.GetResult(), engine::InvalidOperationError);
  auto* go = engine::GameObject::Create("Camera");
  auto* camera = go->AddComponent<engine::Camera>();
  EXPECT_EQ(ImageCaptureManager::Instance().CaptureTexture(*camera, 32, 32, TextureFormat::RGBA32), nullptr);
  EXPECT_TRUE(h.log().Contains("no render device", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Vorn
