// Sound files made on the spot for tests that load clips.
#pragma once

#include <string>

namespace testing_support {

/// The bytes of a 16-bit PCM WAV file: a sine of `hertz` lasting `seconds` at `rate` samples per
/// second with `channels` channels (the frame count is seconds * rate, rounded).
std::string WavBytes(double seconds, int rate = 44100, int channels = 2, double hertz = 440.0);

}  // namespace testing_support
