// The SoundLab sandbox clicked through the camera ray, as a player would in the window.
#include "engine/samples/sound_lab.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "tests/support/engine_harness.h"

namespace {

using namespace engine;

class SoundLab : public ::testing::Test {
 protected:
  void SetUp() override {
    samples::RegisterSoundLab();
    ASSERT_TRUE(h.LoadScene(samples::kSoundLabScene));
    h.Step(2);  // clips arrive
  }

  void Click(const std::string& object) {
    GameObject* go = FindObjectByName(object);
    ASSERT_NE(go, nullptr) << object;
    glm::vec3 at = Camera::Main()->WorldToScreenPoint(go->GetTransform().Position());
    h.TouchDown(0, {at.x, at.y});
    h.Step();
    h.TouchUp(0, {at.x, at.y});
    h.Step();
  }

  AudioSource* Pad(const std::string& name) {
    GameObject* go = FindObjectByName(name);
    return go ? go->GetComponent<AudioSource>() : nullptr;
  }

  static GameObject* FindObjectByName(const std::string& name) {
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
      if (s->GetGameObject().Name() == name) return &s->GetGameObject();
    for (Transform* t : FindObjectsOfType<Transform>())
      if (t->GetGameObject().Name() == name) return &t->GetGameObject();
    return nullptr;
  }

  testing_support::EngineHarness h;
};

TEST_F(SoundLab, PadsPlayTheGamesClipsAndPitchReachesThem) {
  AudioSource* jingle = Pad("JinglePad");
  ASSERT_NE(jingle, nullptr);
  ASSERT_NE(jingle->Clip(), nullptr) << "the real jingle loads by address";
  Click("JinglePad");
  EXPECT_TRUE(jingle->IsPlaying());
  Click("PitchUp");
  Click("PitchUp");
  EXPECT_FLOAT_EQ(jingle->Pitch(), 1.5f);
  Click("MusicPad");
  EXPECT_TRUE(Pad("MusicPad")->IsPlaying());
  EXPECT_TRUE(Pad("MusicPad")->IsLooping());
  Click("StopAll");
  EXPECT_FALSE(jingle->IsPlaying());
  EXPECT_FALSE(Pad("MusicPad")->IsPlaying());
}

TEST_F(SoundLab, FortyAtOncePlaysFortySourcesTogetherEachOnAChannel) {
  Click("ChorusButton");
  int most = 0, mostChannels = 0;
  for (int i = 0; i < 120; ++i) {
    most = std::max(most, AudioSource::PlayingCount());
    mostChannels = std::max(mostChannels, AudioDevice::PlayingChannelCount());
    h.Step();
  }
  EXPECT_EQ(most, 40);
  EXPECT_EQ(mostChannels, 40);
}

TEST_F(SoundLab, LoopToggleKeepsTheJingleGoing) {
  Click("LoopToggle");
  Click("JinglePad");
  AudioSource* jingle = Pad("JinglePad");
  h.Step(static_cast<int>(jingle->Clip()->Length() * 60) + 30);
  EXPECT_TRUE(jingle->IsPlaying());
  EXPECT_TRUE(jingle->IsLooping());
}

}  // namespace
