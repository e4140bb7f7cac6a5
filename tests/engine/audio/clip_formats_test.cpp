// WAV and OGG clips both load by address, the OGG through the repository's music track.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "tests/support/engine_harness.h"

namespace {

struct FormatCase {
  std::string address;
  double seconds;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.address; }

class ClipFormats : public ::testing::TestWithParam<FormatCase> {
 protected:
  testing_support::EngineHarness h;
};

TEST_P(ClipFormats, DecodeToTheirLength) {
  auto handle = engine::AudioClip::LoadAsync(GetParam().address);
  h.Step();
  ASSERT_EQ(handle.Status(), engine::AsyncOperationStatus::Succeeded) << handle.OperationException();
  EXPECT_NEAR(handle.Result()->Length(), GetParam().seconds, 0.01);
  handle.Release();
}

INSTANTIATE_TEST_SUITE_P(Content, ClipFormats,
                         ::testing::Values(FormatCase{"Sound/BGM/MainBGM", 19.2}, FormatCase{"Sound/SE/ClearSE", 1.8},
                                           FormatCase{"Sound/SE/ClickSE", 0.07}));

}  // namespace
