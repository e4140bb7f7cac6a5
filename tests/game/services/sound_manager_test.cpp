// SoundManager on the silent device: channels, the music rules, effects, the cache and the ad mute.
#include "game/services/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/ads/ad_network_manager.h"
#include "game/flow/game_manager.h"
#include "game/game_components.h"
#include "game/services/sound_effect.h"
#include "game/stage/addressable_asset_manager.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_sounds.h"

namespace Vorn {
namespace {

using engine::AudioSource;

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : h({content.root()}) {}

  void SetUp() override {
    RegisterGameComponents();
    AdNetworkManager::Instance().SetInterstitialShowing(false);
    AdNetworkManager::Instance().SetRewardShowing(false);
    content.Write("addressables/Sound/BGM/Theme.wav", testing_support::WavBytes(2.0));
    content.Write("addressables/Sound/BGM/Other.wav", testing_support::WavBytes(2.0));
    content.Write("addressables/Sound/SE/Blip.wav", testing_support::WavBytes(0.5));
    content.Write("addressables/Sound/SE/Wind.wav", testing_support::WavBytes(1.0));
    content.Write("addressables/Sound/BGM/Same.wav", testing_support::WavBytes(1.0));
    content.Write("addressables/Sound/SE/Same.wav", testing_support::WavBytes(0.25));
    sound = SoundManager::CreateInstance();
    ASSERT_NE(sound, nullptr);
  }

  AudioSource* SE(int i) { return sound->seSourceList()[static_cast<size_t>(i)].Get(); }
  // Caches an effect by playing it once and stopping it.
  void Cache(const std::string& name) {
    sound->PlaySE(name);
    h.Step();
    sound->StopSE();
  }

  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, MadeWithThirtyTwoEffectChannelsAndTwoLoopingOnes) {
  EXPECT_EQ(sound->GetGameObject().Name(), "Vorn.SoundManager");
  ASSERT_EQ(sound->seSourceList().size(), 32u);
  for (auto& se : sound->seSourceList()) ASSERT_NE(se.Get(), nullptr);
  ASSERT_NE(sound->bgmSource(), nullptr);
  EXPECT_TRUE(sound->bgmSource()->IsLooping());
  EXPECT_TRUE(sound->environmentalSoundSource()->IsLooping());
  EXPECT_FLOAT_EQ(sound->bgmOrgVolume(), 0.5f);
  EXPECT_EQ(SoundManager::CreateInstance(), sound) << "one per run";
}

TEST_F(SoundManagerTest, GameManagerInitialisationCreatesIt) {
  engine::Destroy(&sound->GetGameObject());
  h.Step();
  ASSERT_EQ(SoundManager::Instance(), nullptr);
  GameManager::Instance();
  EXPECT_NE(SoundManager::Instance(), nullptr);
}

TEST_F(SoundManagerTest, SecondPlayBgmOfTheSameNameNeitherRestartsNorChangesVolume) {
  sound->PlayBGM("Theme", 0.4f);
  h.Step();
  AudioSource* bgm = sound->bgmSource();
  ASSERT_TRUE(bgm->IsPlaying());
  h.Step(30);
  const double at = bgm->GetTime();
  sound->PlayBGM("Theme", 0.9f);
  h.Step();
  EXPECT_NEAR(bgm->GetTime(), at + 1.0 / 60.0, 1e-9) << "not restarted";
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->bgmOrgVolume(), 0.4f);
  sound->StopBGM();
  EXPECT_EQ(bgm->Clip(), nullptr);
  sound->PlayBGM("Theme", 0.7f);
  EXPECT_TRUE(bgm->IsPlaying()) << "cached: plays at once after a stop";
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.7f);
}

TEST_F(SoundManagerTest, MuteAndRestoreUseTheLastVolumeAskedFor) {
  sound->SetBgmMute(true);
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.0f);
  sound->SetBgmMute(false);
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.5f) << "0.5 before any PlayBGM";
  sound->PlayBGM("Theme", 0.3f);
  h.Step();
  sound->SetBgmMute(true);
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.0f);
  EXPECT_TRUE(sound->bgmSource()->IsPlaying()) << "muted music goes on";
  sound->SetBgmMute(false);
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.3f);
}

struct AdCase {
  const char* format;
  void (AdNetworkManager::*set)(bool);
};
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.format; }

class SoundManagerAd : public SoundManagerTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(SoundManagerAd, MusicIsSilentWhileAFullScreenAdShows) {
  sound->PlayBGM("Theme", 0.6f);
  h.Step();
  (AdNetworkManager::Instance().*GetParam().set)(true);
  h.Step();
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.0f);
  sound->StopBGM();
  sound->PlayBGM("Other", 0.8f);
  h.Step();
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.0f) << "music that starts under the ad stays silent";
  (AdNetworkManager::Instance().*GetParam().set)(false);
  h.Step();
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundManagerAd,
                         ::testing::Values(AdCase{"interstitial", &AdNetworkManager::SetInterstitialShowing},
                                           AdCase{"rewarded", &AdNetworkManager::SetRewardShowing}));

TEST_F(SoundManagerTest, AnEffectThatMayNotDuplicateStopsItsPlayingInstanceAndStartsAnew) {
  Cache("Blip");
  sound->PlaySE("Blip");
  h.Step(10);
  sound->PlaySE("Blip");
  EXPECT_EQ(sound->PlayingSECount(), 1);
  EXPECT_TRUE(SE(0)->IsPlaying()) << "the first free channel, freed by the stop";
  EXPECT_DOUBLE_EQ(SE(0)->GetTime(), 0.0) << "started anew";
  sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  EXPECT_EQ(sound->PlayingSECount(), 2) << "duplicates allowed when asked";
}

TEST_F(SoundManagerTest, StopSEByNameStopsOnlyTheFirstPlayingInChannelOrder) {
  Cache("Blip");
  Cache("Wind");
  sound->PlaySE("Wind");
  sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  sound->StopSE("Blip");
  EXPECT_TRUE(SE(0)->IsPlaying());
  EXPECT_FALSE(SE(1)->IsPlaying());
  EXPECT_EQ(SE(1)->Clip(), nullptr) << "a stopped channel loses its clip";
  EXPECT_TRUE(SE(2)->IsPlaying());
  sound->StopSE();
  EXPECT_EQ(sound->PlayingSECount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SE(i)->Clip(), nullptr);
}

TEST_F(SoundManagerTest, AThirtyThirdEffectIsDroppedAndTheThirtyTwoGoOn) {
  Cache("Blip");
  for (int i = 0; i < 33; ++i) sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  EXPECT_EQ(sound->PlayingSECount(), 32);
  h.Step(5);
  EXPECT_EQ(sound->PlayingSECount(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_NEAR(SE(i)->GetTime(), 5.0 / 60.0, 1e-9) << "channel " << i << " not restarted";
}

TEST_F(SoundManagerTest, MusicAndEffectOfOneNameShareTheEntryLoadedFirst) {
  sound->PlayBGM("Same");
  h.Step();
  ASSERT_NE(sound->CachedClip("Same"), nullptr);
  EXPECT_NEAR(sound->CachedClip("Same")->Length(), 1.0, 1e-3) << "the music's file";
  sound->PlaySE("Same");
  EXPECT_EQ(SE(0)->Clip(), sound->CachedClip("Same")) << "played from the cache at once";
  EXPECT_EQ(sound->CacheSize(), 1u);
}

TEST_F(SoundManagerTest, TwoLoadsOfOneNameBothPlayAndTheFirstKeepsTheEntry) {
  sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  sound->PlaySE("Blip", false, 0.5f, 1.0f, true);
  EXPECT_EQ(sound->PlayingSECount(), 0) << "nothing before the loads arrive";
  h.Step();
  EXPECT_EQ(sound->PlayingSECount(), 2);
  EXPECT_EQ(sound->CacheSize(), 1u);
  EXPECT_EQ(sound->CachedClip("Blip"), SE(0)->Clip());
}

TEST_F(SoundManagerTest, AFailedLoadLogsTheLoadersLinePlaysNothingAndIsTriedAgain) {
  h.log().Clear();
  sound->PlaySE("Missing");
  h.Step(2);
  EXPECT_TRUE(
      h.log().Contains(AddressableAssetManager::LoadFailedMessage("Sound/SE/Missing"), engine::LogLevel::Error));
  EXPECT_EQ(sound->PlayingSECount(), 0);
  EXPECT_EQ(sound->CacheSize(), 0u);
  content.Write("addressables/Sound/SE/Missing.wav", testing_support::WavBytes(0.5));
  sound->PlaySE("Missing");
  h.Step();
  EXPECT_EQ(sound->PlayingSECount(), 1) << "nothing was cached, so the next request loads again";
}

TEST_F(SoundManagerTest, EnvironmentLoopsFromTheEffectFolderAndLeavesTheMusicVolumeAlone) {
  sound->PlayEnvironmentalSound("Wind", 0.2f);
  h.Step();
  AudioSource* env = sound->environmentalSoundSource();
  ASSERT_TRUE(env->IsPlaying());
  EXPECT_FLOAT_EQ(env->Volume(), 0.2f);
  EXPECT_FLOAT_EQ(sound->bgmOrgVolume(), 0.5f);
  h.Step(90);
  EXPECT_TRUE(env->IsPlaying()) << "loops past its one second";
  const double at = env->GetTime();
  sound->PlayEnvironmentalSound("Wind", 0.9f);
  EXPECT_DOUBLE_EQ(env->GetTime(), at) << "the same sound goes on";
  sound->StopEnvironmentalSound();
  EXPECT_FALSE(env->IsPlaying());
  EXPECT_EQ(env->Clip(), nullptr);
}

TEST(SoundManagerContent, ClearSEPlaysAChannelForTheClipsLength) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  SoundManager* sound = SoundManager::CreateInstance();
  sound->PlaySE(std::string(ToString(SoundEffect::ClearSE)), false, 0.5f, 1.0f, false);
  AudioSource* channel = sound->seSourceList()[0].Get();
  ASSERT_TRUE(h.StepUntil([&] { return channel->IsPlaying(); }, 3)) << "the jingle loads from Sound/SE/ClearSE";
  ASSERT_NE(channel->Clip(), nullptr);
  EXPECT_EQ(channel->Clip()->Name(), "ClearSE");
  int frames = 0;
  while (channel->IsPlaying() && frames < 1000) {
    ++frames;
    h.Step();
  }
  EXPECT_EQ(frames, static_cast<int>(std::lround(channel->Clip()->Length() * 60)));
  EXPECT_GT(frames, 30) << "a jingle, not a blip";
  EXPECT_NE(channel->Clip(), nullptr) << "the channel keeps its clip after the end";
}

}  // namespace
}  // namespace Vorn
