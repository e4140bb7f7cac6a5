// The headless device: screenshots, size reporting and failures that must be logged.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/painter.h"
#include "render_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::RenderDevice;

class DeviceTest : public render_test::HeadlessTest {};

TEST_F(DeviceTest, ScreenshotIsAPngOfTheFrame) {
  device_->GetPainter().Clear(Color::Rgb(10, 20, 30));
  device_->GetPainter().FillRect({0, 0, 50, 40}, Color::Rgb(250, 200, 0));
  testing_support::TempDir dir;
  const auto path = dir.path() / "shot.png";
  ASSERT_TRUE(device_->SaveScreenshot(path));
  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->w, kWidth);
  EXPECT_EQ(img->h, kHeight);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](int x, int y) { return static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(10, 10), 0xFAC800u);
  EXPECT_EQ(at(100, 100), 0x0A141Eu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(img);
}

TEST_F(DeviceTest, ScreenshotFailureIsLogged) {
  testing_support::LogCapture log;
  EXPECT_FALSE(device_->SaveScreenshot("/proc/no-such-dir/shot.png"));
  EXPECT_TRUE(log.Contains("/proc/no-such-dir/shot.png", engine::LogLevel::Error));
  // Regression: a missing folder was created, and a planted symlink would have been followed.
  testing_support::TempDir dir;
  EXPECT_FALSE(device_->SaveScreenshot(dir.path() / "gone" / "shot.png"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
  std::filesystem::create_symlink(dir.path() / "elsewhere.png", dir.path() / "shot.png");
  EXPECT_FALSE(device_->SaveScreenshot(dir.path() / "shot.png"));
  EXPECT_TRUE(log.Contains("symbolic link", engine::LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere.png"));
}

TEST_F(DeviceTest, ScreenFollowsTheDevice) {
  EXPECT_EQ(engine::Screen::Width(), kWidth);
  EXPECT_EQ(engine::Screen::Height(), kHeight);
  ASSERT_TRUE(engine::Screen::SetResolution(320, 240));
  EXPECT_EQ(device_->Width(), 320);
  EXPECT_EQ(engine::Screen::Height(), 240);
  device_->GetPainter().Clear(Color::White());
  EXPECT_EQ(device_->ReadPixel(319, 239), Color::White());
}

TEST_F(DeviceTest, BadSizesAndMissingTexturesAreReported) {
  testing_support::LogCapture log;
  EXPECT_EQ(RenderDevice::CreateHeadless(0, 100), nullptr);
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_EQ(device_->LoadTexture("no/such/picture"), nullptr);
  EXPECT_EQ(device_->LoadTexture("no/such/picture"), nullptr);
  EXPECT_EQ(log.CountErrors(), 2);  // once per name, not once per frame
}

// The window path shares the painter with the headless one; SDL's dummy video driver gives it a
// window without a display.
TEST(WindowedDevice, DrawsAndReadsBackLikeHeadless) {
  // Asked for by name, as the device wants before it accepts a window nobody sees; ctest's
  // environment list for discovered tests keeps only its first entry, so the test says it itself.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  auto device = RenderDevice::CreateWindowed("render test", 160, 100, true);
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsHeadless());
  EXPECT_EQ(engine::Screen::Width(), 160);
  device->BeginFrame();
  device->GetPainter().Clear(Color::White());
  device->GetPainter().FillCircle({80, 50}, 20, Color::Rgb(0, 128, 255));
  EXPECT_EQ(device->ReadPixel(80, 50), Color::Rgb(0, 128, 255));
  EXPECT_EQ(device->ReadPixel(80, 10), Color::White());
  device->EndFrame();
  device.reset();
  engine::Screen::SetSizeForTesting(1334, 750);
}

}  // namespace
