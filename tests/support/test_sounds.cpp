// WavBytes: a RIFF header and a sine.
#include "tests/support/test_sounds.h"

#include <cmath>
#include <cstdint>

namespace testing_support {
namespace {

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavBytes(double seconds, int rate, int channels, double hertz) {
  const auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
  const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::string out = "RIFF";
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<uint32_t>(channels), 2);
  Put(out, static_cast<uint32_t>(rate), 4);
  Put(out, static_cast<uint32_t>(rate * channels * 2), 4);
  Put(out, static_cast<uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  const double kTwoPi = 6.283185307179586;
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = static_cast<int16_t>(std::lround(12000.0 * std::sin(kTwoPi * hertz * i / rate)));
    for (int c = 0; c < channels; ++c) Put(out, static_cast<uint16_t>(s), 2);
  }
  return out;
}

}  // namespace testing_support
