// AudioSource read from scene files: every field, play on awake, and bad values named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/find.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_sounds.h"

using namespace engine;
using nlohmann::json;

namespace {

class AudioFieldsTest : public ::testing::Test {
 protected:
  AudioFieldsTest() : h({content.root()}) {}
  void SetUp() override { content.Write("addressables/Sound/SE/Chime.wav", testing_support::WavBytes(0.5)); }

  void Scene(const json& fields) {
    json scene = {
        {"objects", json::array({{{"name", "Speaker"},
                                  {"components", json::array({{{"type", "AudioSource"}, {"fields", fields}}})}}})}};
    content.Write("scenes/AudioFields.json", scene.dump());
  }

  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(AudioFieldsTest, ReadsEveryFieldAndPlaysOnAwakeOnceTheClipArrives) {
  Scene({{"clip", "Sound/SE/Chime"}, {"loop", false}, {"volume", 0.25}, {"pitch", 2}, {"playOnAwake", true}});
  ASSERT_TRUE(h.LoadScene("AudioFields"));
  auto* s = FindObjectOfType<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ClipAddress(), "Sound/SE/Chime");
  EXPECT_FLOAT_EQ(s->Volume(), 0.25f);
  EXPECT_FLOAT_EQ(s->Pitch(), 2.0f);
  EXPECT_FALSE(s->IsLooping());
  ASSERT_TRUE(h.StepUntil([&] { return s->IsPlaying(); }, 3));
  int frames = 0;
  while (s->IsPlaying() && frames < 100) {
    ++frames;
    h.Step();
  }
  EXPECT_EQ(frames, 15);
}

struct BadField {
  json fields;
  std::string field;
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.fields.dump(); }

class AudioBadFields : public AudioFieldsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(AudioBadFields, SkipTheObjectNamingTheField) {
  Scene(GetParam().fields);
  h.LoadScene("AudioFields");
  EXPECT_EQ(FindObjectOfType<AudioSource>(), nullptr);
  EXPECT_TRUE(h.log().Contains("'" + GetParam().field + "'", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Fields, AudioBadFields,
                         ::testing::Values(BadField{{{"volume", 1.5}}, "volume"},
                                           BadField{{{"volume", -0.1}}, "volume"}, BadField{{{"pitch", 0}}, "pitch"},
                                           BadField{{{"pitch", 9}}, "pitch"}, BadField{{{"loop", "yes"}}, "loop"},
                                           BadField{{{"clip", 3}}, "clip"}, BadField{{{"volumne", 1}}, "volumne"}));

}  // namespace
