// LoadAsObservable: one value then completion, or the failure line and an error; sound addresses.
#include "game/stage/addressable_asset_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "game/stage/asset_path.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_sounds.h"

namespace Vorn {
namespace {

class AddressableAssetManagerTest : public ::testing::Test {
 protected:
  AddressableAssetManagerTest() : h({content.root()}) {}
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(AddressableAssetManagerTest, EmitsTheAssetOnceOnALaterFrameThenCompletes) {
  content.Write("addressables/Sound/SE/Tick.wav", testing_support::WavBytes(0.1));
  int values = 0, completions = 0, errors = 0;
  std::shared_ptr<engine::AudioClip> got;
  AddressableAssetManager::LoadAsObservable<engine::AudioClip>(AssetPath::Sound::SE("Tick"))
      .Subscribe([&](const std::shared_ptr<engine::AudioClip>& c) { ++values, got = c; },
                 [&](std::exception_ptr) { ++errors; }, [&] { ++completions; });
  EXPECT_EQ(values, 0) << "never inside Subscribe";
  h.Step();
  EXPECT_EQ(values, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(errors, 0);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Name(), "Tick");
  EXPECT_EQ(engine::AddressedContent::LiveHandleCount(), 0) << "nothing kept: the subscriber owns the clip";
}

TEST_F(AddressableAssetManagerTest, AFailedLoadLogsTheLineAndEndsWithAnError) {
  int values = 0, errors = 0;
  AddressableAssetManager::LoadAsObservable<engine::AudioClip>("Sound/SE/Nope")
      .Subscribe([&] { ++values; }, [&](std::exception_ptr) { ++errors; });
  h.Step();
  EXPECT_EQ(values, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(h.log().Contains("Addressables.LoadAssetAsync Loadに失敗しました。 path = Sound/SE/Nope",
                               engine::LogLevel::Error));
}

TEST_F(AddressableAssetManagerTest, EndingTheSubscriptionFirstDropsTheResult) {
  content.Write("addressables/Sound/SE/Tick.wav", testing_support::WavBytes(0.1));
  int events = 0;
  auto sub = AddressableAssetManager::LoadAsObservable<engine::AudioClip>("Sound/SE/Tick")
                 .Subscribe([&] { ++events; }, [&](std::exception_ptr) { ++events; }, [&] { ++events; });
  sub.Dispose();
  h.Step(2);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(engine::AddressedContent::LiveHandleCount(), 0);
}

TEST(AssetPath, SoundAddresses) {
  EXPECT_EQ(AssetPath::Sound::SE("ClearSE"), "Sound/SE/ClearSE");
  EXPECT_EQ(AssetPath::Sound::BGM("MainBGM"), "Sound/BGM/MainBGM");
}

}  // namespace
}  // namespace Vorn
