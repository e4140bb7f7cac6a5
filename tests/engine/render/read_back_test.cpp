// Read-back, pixel textures and off-screen drawing: row order, sizes and what is restored.
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/render/texture_2d.h"
#include "tests/engine/render/render_test_support.h"

namespace engine {
namespace {

using render_test::HeadlessTest;

class ReadBackTest : public HeadlessTest {};

const Color32 kRed{255, 0, 0, 255};
const Color32 kBlue{0, 0, 255, 255};

TEST_F(ReadBackTest, RowZeroIsTheBottomRowAndBlocksCountFromTheBottomLeft) {
  Painter& p = device_->GetPainter();
  p.Clear(Color::Rgb(0, 0, 255));
  p.FillRect({0, 0, float(kWidth), float(kHeight) / 2}, Color::Rgb(255, 0, 0));  // top half, SDL y down
  std::vector<Color32> px;
  ASSERT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, px));
  ASSERT_EQ(px.size(), size_t(kWidth) * kHeight);
  EXPECT_EQ(px[0], kBlue);
  EXPECT_EQ(px.back(), kRed);
  // A block at (10, 70) from the bottom-left lies in the top half.
  ASSERT_TRUE(device_->ReadPixels(10, 70, 4, 2, px));
  ASSERT_EQ(px.size(), 8u);
  for (auto c : px) EXPECT_EQ(c, kRed);
  ASSERT_TRUE(device_->ReadPixels(10, 20, 4, 2, px));
  for (auto c : px) EXPECT_EQ(c, kBlue);
}

TEST_F(ReadBackTest, ABlockOutsideTheOutputIsRefused) {
  std::vector<Color32> px;
  EXPECT_FALSE(device_->ReadPixels(kWidth - 2, 0, 4, 4, px));
  EXPECT_FALSE(device_->ReadPixels(0, -1, 4, 4, px));
  EXPECT_FALSE(device_->ReadPixels(0, 0, 0, 4, px));
}

TEST_F(ReadBackTest, OffscreenDrawingSeesTheTargetsSizeAndRestoresTheOutput) {
  device_->GetPainter().Clear(Color::Rgb(0, 255, 0));
  int seenW = 0, seenH = 0, seenScreenW = 0;
  std::vector<Color32> px;
  ASSERT_TRUE(device_->RenderOffscreen(
      30, 20,
      [&] {
        seenW = device_->Width();
        seenH = device_->Height();
        seenScreenW = Screen::Width();
        device_->GetPainter().Clear(Color::Rgb(255, 0, 0));
        device_->GetPainter().FillRect({0, 0, 30, 5}, Color::Rgb(0, 0, 255));  // the target's top rows
      },
      px));
  EXPECT_EQ(seenW, 30);
  EXPECT_EQ(seenH, 20);
  EXPECT_EQ(seenScreenW, 30);
  ASSERT_EQ(px.size(), 600u);
  EXPECT_EQ(px[0], kRed);
  EXPECT_EQ(px[599], kBlue);
  EXPECT_EQ(device_->Width(), kWidth);
  EXPECT_EQ(Screen::Width(), kWidth);
  // The output kept its own picture.
  EXPECT_EQ(device_->ReadPixel(5, 5), Color::Rgb(0, 255, 0));
}

TEST_F(ReadBackTest, AppliedPixelsDrawTheRightWayUp) {
  Texture2D t(2, 2);
  t.SetPixel(0, 0, kBlue);  // bottom row
  t.SetPixel(1, 0, kBlue);
  t.SetPixel(0, 1, kRed);  // top row
  t.SetPixel(1, 1, kRed);
  auto tex = t.Apply(*device_);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 2);
  device_->GetPainter().Clear(Color::Black());
  device_->GetPainter().DrawTexture(*tex, std::nullopt, {0, 0, 20, 20});
  EXPECT_EQ(device_->ReadPixel(10, 2), Color::Rgb(255, 0, 0));   // SDL's top
  EXPECT_EQ(device_->ReadPixel(10, 17), Color::Rgb(0, 0, 255));  // SDL's bottom
}

TEST_F(ReadBackTest, APixelCountThatDoesNotMatchTheSizeIsRejected) {
  EXPECT_EQ(device_->CreateTexture(3, 3, std::vector<Color32>(8), "bad"), nullptr);
  Texture2D t(3, 3);
  EXPECT_THROW(t.SetPixels32(std::vector<Color32>(8)), ArgumentError);
}

TEST_F(ReadBackTest, ATextureWithoutAlphaKeepsEveryPixelOpaque) {
  Texture2D t(2, 1, TextureFormat::RGB24);
  EXPECT_EQ(t.GetPixel(0, 0).a, 255);
  t.SetPixel(1, 0, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(1, 0), (Color32{1, 2, 3, 255}));
}

}  // namespace
}  // namespace engine
