// A booted engine reads pictures out of bundles; bytes that are no picture fail the load.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/render/image.h"
#include "tests/support/engine_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// Packs one real PNG and one entry of three stray bytes into a bundle in memory, then loads both
// as images. Png gets its bytes by saving a small surface to a temporary file and reading that
// file back.
engine::Bytes Png(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "p.png").string();
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(BundleImageTest, PicturesInABundleDecodeAndDamagedOnesFail) {
  testing_support::EngineHarness h;
  engine::BundleWriter w("pictures");
  // Width and height differ, so a mix-up of the two would show.
  w.AddAsset("Art/Pin.png", Png(6, 4));
  w.AddAsset("Art/Broken.png", engine::Bytes{1, 2, 3});
  auto bundle = engine::AssetBundle::LoadFromMemory(w.Finish().Value()).Value();
  // Stored as Art/Pin.png but asked for without the extension.
  auto pin = bundle->LoadAsset<engine::Image>("Art/Pin");
  ASSERT_TRUE(pin) << pin.ErrorText();
  EXPECT_EQ((*pin)->width, 6);
  EXPECT_EQ((*pin)->height, 4);
  // The bundle itself loaded despite the bad entry; only the load of that asset fails.
  EXPECT_FALSE(bundle->LoadAsset<engine::Image>("Art/Broken"));
}

}  // namespace
