// AudioSource on the silent device: play clocks in frame time, loop, stop, pitch, many at once,
// clips that are missing or broken.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_sounds.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : h({content.root()}) {}

  void SetUp() override {
    content.Write("addressables/Sound/Half.wav", testing_support::WavBytes(0.5));
    content.Write("addressables/Sound/HalfMono22k.wav", testing_support::WavBytes(0.5, 22050, 1));
    content.Write("addressables/Sound/Broken.wav", "RIFF....WAVEjunk");
  }

  AudioSource* Source(const std::string& address) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClipAddress(address);
    h.Step();  // the clip arrives
    return s;
  }

  // Frames the source plays, counting the frame it was started in.
  int FramesPlaying(AudioSource* s, int limit = 1000) {
    int frames = 0;
    while (s->IsPlaying() && frames < limit) {
      ++frames;
      h.Step();
    }
    return frames;
  }

  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(AudioSourceTest, ClipDecodesToStereoAtTheMixRateWhateverTheFile) {
  auto* s = Source("Sound/HalfMono22k");
  ASSERT_NE(s->Clip(), nullptr);
  EXPECT_EQ(s->Clip()->Name(), "HalfMono22k");
  EXPECT_NEAR(s->Clip()->Length(), 0.5, 1e-3);
  EXPECT_EQ(s->Clip()->Samples().size(), static_cast<size_t>(s->Clip()->Frames()) * 2);
  EXPECT_TRUE(AudioDevice::IsSilent()) << "tests never reach a speaker";
}

struct ClockCase {
  float pitch;
  int frames;
};
void PrintTo(const ClockCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class AudioSourceClock : public AudioSourceTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(AudioSourceClock, HalfSecondClipPlaysForItsLengthInFrames) {
  auto* s = Source("Sound/Half");
  s->SetPitch(GetParam().pitch);
  s->Play();
  EXPECT_TRUE(s->HasChannel()) << "the silent device mixes it like a real one";
  EXPECT_EQ(FramesPlaying(s), GetParam().frames);
  EXPECT_FALSE(s->HasChannel()) << "the channel goes back when it ends";
  EXPECT_EQ(s->Clip()->Name(), "Half") << "the clip stays set after the end";
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourceClock,
                         ::testing::Values(ClockCase{1.0f, 30}, ClockCase{2.0f, 15}, ClockCase{0.5f, 60},
                                           ClockCase{1.5f, 20}));

TEST_F(AudioSourceTest, PitchChangedWhilePlayingChangesTheRest) {
  auto* s = Source("Sound/Half");
  s->Play();
  h.Step(10);  // a third of the clip
  s->SetPitch(2.0f);
  EXPECT_EQ(FramesPlaying(s), 10) << "the remaining 20 frames' worth at double speed";
}

TEST_F(AudioSourceTest, LoopPlaysOnUntilStoppedAndEndsItsPassWhenLoopIsCleared) {
  auto* s = Source("Sound/Half");
  s->SetLoop(true);
  s->Play();
  h.Step(95);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_NEAR(s->GetTime(), 5.0 / 60.0, 1e-6) << "three passes and five frames in";
  s->SetLoop(false);
  EXPECT_EQ(FramesPlaying(s), 25);
  s->SetLoop(true);
  s->Play();
  h.Step(3);
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(AudioSource::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  auto* s = Source("Sound/Half");
  s->Play();
  h.Step(20);
  s->Play();
  EXPECT_EQ(FramesPlaying(s), 30);
}

TEST_F(AudioSourceTest, PlayBeforeTheClipArrivesStartsOnArrival) {
  auto* s = GameObject::Create("Early")->AddComponent<AudioSource>();
  s->SetClipAddress("Sound/Half");
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->IsLoading());
  h.Step();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(FramesPlaying(s), 30);
}

TEST_F(AudioSourceTest, FortySourcesPlayAtOnceEachOnItsOwnChannel) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 40; ++i) {
    auto* s = GameObject::Create("Voice")->AddComponent<AudioSource>();
    s->SetClipAddress("Sound/Half");
    s->SetPitch(0.5f + 0.05f * static_cast<float>(i));
    s->Play();
    sources.push_back(s);
  }
  h.Step();
  for (auto* s : sources) {
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->HasChannel());
  }
  EXPECT_EQ(AudioSource::PlayingCount(), 40);
  EXPECT_EQ(AudioDevice::PlayingChannelCount(), 40);
  h.Step(200);
  EXPECT_EQ(AudioSource::PlayingCount(), 0);
  EXPECT_EQ(AudioDevice::PlayingChannelCount(), 0);
}

TEST_F(AudioSourceTest, SourcesPastTheMixerKeepTheirStateUnheard) {
  std::vector<AudioSource*> sources;
  for (int i = 0; i < AudioDevice::kMixerChannels + 2; ++i) {
    auto* s = GameObject::Create("Voice")->AddComponent<AudioSource>();
    s->SetClipAddress("Sound/Half");
    s->Play();
    sources.push_back(s);
  }
  h.Step();
  EXPECT_FALSE(sources.back()->HasChannel());
  EXPECT_TRUE(sources.back()->IsPlaying());
  EXPECT_TRUE(h.log().Contains("mixer channels are busy", LogLevel::Warning));
  sources.front()->Stop();
  sources.back()->Play();
  EXPECT_TRUE(sources.back()->HasChannel()) << "a freed channel is lent again";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndGivesTheChannelBack) {
  auto* a = Source("Sound/Half");
  auto* b = Source("Sound/Half");
  a->Play();
  b->Play();
  a->SetEnabled(false);
  EXPECT_FALSE(a->IsPlaying());
  a->Play();
  EXPECT_FALSE(a->IsPlaying()) << "a disabled source does not play";
  Destroy(&b->GetGameObject());
  h.Step();
  EXPECT_EQ(AudioSource::PlayingCount(), 0);
  EXPECT_EQ(AudioDevice::PlayingChannelCount(), 0);
}

struct BadClip {
  std::string address;
  std::string needle;  // what the one error line must name
};
void PrintTo(const BadClip& c, std::ostream* os) { *os << c.address; }

class AudioSourceBadClip : public AudioSourceTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(AudioSourceBadClip, IsOneErrorLineAndSilence) {
  h.log().Clear();
  auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  s->SetClipAddress(GetParam().address);
  s->Play();
  h.Step(3);
  EXPECT_EQ(h.log().CountErrors(), 1);
  EXPECT_TRUE(h.log().Contains(GetParam().needle, LogLevel::Error));
  EXPECT_EQ(s->Clip(), nullptr);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioSourceBadClip,
                         ::testing::Values(BadClip{"Sound/Nothing", "Sound/Nothing"},
                                           BadClip{"Sound/Broken", "Sound/Broken.wav"}));

}  // namespace
