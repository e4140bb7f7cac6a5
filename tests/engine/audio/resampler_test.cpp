// The pitch resampler really changes speed and pitch, loops without a gap and ends cleanly.
#include "engine/audio/detail/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A stereo sine of `cycles` whole periods over `frames` frames.
std::vector<int16_t> Sine(int frames, int cycles) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(std::lround(10000 * std::sin(6.283185307179586 * cycles * i / frames)));
    s[2 * static_cast<size_t>(i)] = s[2 * static_cast<size_t>(i) + 1] = v;
  }
  return s;
}

int UpwardCrossings(const std::vector<int16_t>& s, int frames) {
  int n = 0;
  for (int i = 1; i < frames; ++i)
    if (s[2 * static_cast<size_t>(i) - 2] < 0 && s[2 * static_cast<size_t>(i)] >= 0) ++n;
  return n;
}

struct PitchCase {
  double rate;
  int framesWritten;  // of a 4410-frame clip into a 10000-frame buffer
  int crossings;      // upward zero crossings in what was written (the clip holds 20 cycles)
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "rate " << c.rate; }

class ResamplerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(ResamplerPitch, LengthAndFrequencyScaleWithTheRate) {
  const auto clip = Sine(4410, 20);
  std::vector<int16_t> out(20000, 777);
  double pos = 0;
  int written = engine::detail::Resample(clip.data(), 4410, &pos, GetParam().rate, false, out.data(), 10000);
  EXPECT_EQ(written, GetParam().framesWritten);
  // Same number of cycles whatever the rate, so the frequency scales with it.
  EXPECT_NEAR(UpwardCrossings(out, written), GetParam().crossings, 1);
  for (int i = written; i < 10000; ++i) ASSERT_EQ(out[2 * static_cast<size_t>(i)], 0) << "silence after the end";
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerPitch,
                         ::testing::Values(PitchCase{1.0, 4410, 19}, PitchCase{2.0, 2205, 19},
                                           PitchCase{0.5, 8820, 19}));

TEST(Resampler, RateOneCopiesTheClip) {
  const auto clip = Sine(100, 3);
  std::vector<int16_t> out(200);
  double pos = 0;
  engine::detail::Resample(clip.data(), 100, &pos, 1.0, false, out.data(), 100);
  EXPECT_EQ(out, clip);
  EXPECT_DOUBLE_EQ(pos, 100.0);
}

TEST(Resampler, LoopWrapsAndKeepsThePositionAcrossCalls) {
  const auto clip = Sine(100, 1);
  std::vector<int16_t> out(2 * 64);
  double pos = 0;
  int total = 0;
  for (int call = 0; call < 10; ++call)
    total += engine::detail::Resample(clip.data(), 100, &pos, 1.0, true, out.data(), 64);
  EXPECT_EQ(total, 640) << "a loop never runs dry";
  EXPECT_NEAR(pos, 40.0, 1e-9) << "640 frames through a 100-frame loop end 40 frames in";
  EXPECT_EQ(out[2 * 63], clip[2 * 39]);
}

TEST(Resampler, NoClipIsSilence) {
  std::vector<int16_t> out(20, 5);
  double pos = 0;
  EXPECT_EQ(engine::detail::Resample(nullptr, 0, &pos, 1.0, true, out.data(), 10), 0);
  for (int16_t v : out) EXPECT_EQ(v, 0);
}

}  // namespace
