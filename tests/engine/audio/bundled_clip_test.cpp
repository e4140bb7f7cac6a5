// Sounds in a bundle decode from the entry's bytes to the same clip as the content's file.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "tests/support/engine_harness.h"

namespace {

// Packs real sound files from the repository into an in-memory bundle and loads them back as
// AudioClips. Read() fetches a file's raw bytes by its path with extension, and the test checks
// the decoded length and name. A file that cannot be opened reads as empty bytes, so the failure
// shows up later, at the clip's load.
engine::Bytes Read(const std::string& address) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/addressables/" + address, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(BundledClipTest, WavAndOggDecodeFromBundleBytesAndJunkFails) {
  testing_support::EngineHarness h;
  engine::BundleWriter w("sounds");
  w.AddAsset("Sound/SE/ClearSE.wav", Read("Sound/SE/ClearSE.wav"));
  w.AddAsset("Sound/BGM/MainBGM.ogg", Read("Sound/BGM/MainBGM.ogg"));
  // Six bytes with the right tag and nothing more. The bundle still opens with it inside; the
  // failure comes when this asset is loaded.
  w.AddAsset("Sound/SE/Junk.wav", engine::Bytes{'R', 'I', 'F', 'F', 0, 0});
  auto bundle = engine::AssetBundle::LoadFromMemory(w.Finish().Value()).Value();
  auto clear = bundle->LoadAsset<engine::AudioClip>("ClearSE");
  ASSERT_TRUE(clear) << clear.ErrorText();
  EXPECT_NEAR((*clear)->Length(), 1.8, 0.01);
  EXPECT_EQ((*clear)->Name(), "ClearSE");
  auto music = bundle->LoadAsset<engine::AudioClip>("Sound/BGM/MainBGM");
  ASSERT_TRUE(music) << music.ErrorText();
  EXPECT_NEAR((*music)->Length(), 19.2, 0.01);
  EXPECT_FALSE(bundle->LoadAsset<engine::AudioClip>("Junk"));
}

}  // namespace
