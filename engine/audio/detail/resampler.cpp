// Linear-interpolating resampler for stereo 16-bit frames.
#include "engine/audio/detail/resampler.h"

#include <cmath>
#include <cstring>

namespace engine::detail {

int Resample(const int16_t* src, int64_t srcFrames, double* pos, double rate, bool loop, int16_t* out, int outFrames) {
  int written = 0;
  if (srcFrames > 0 && rate > 0) {
    double p = *pos;
    const double end = static_cast<double>(srcFrames);
    for (; written < outFrames; ++written) {
      if (p >= end) {
        if (!loop) break;
        p = std::fmod(p, end);
      }
      const int64_t a = static_cast<int64_t>(p);
      // The last frame of a loop blends into the first, so the seam does not click.
      const int64_t b = a + 1 < srcFrames ? a + 1 : (loop ? 0 : a);
      const float f = static_cast<float>(p - static_cast<double>(a));
      const int16_t* fa = src + 2 * a;
      const int16_t* fb = src + 2 * b;
      out[2 * written] = static_cast<int16_t>(std::lrintf(fa[0] + (fb[0] - fa[0]) * f));
      out[2 * written + 1] = static_cast<int16_t>(std::lrintf(fa[1] + (fb[1] - fa[1]) * f));
      p += rate;
    }
    *pos = p;
  }
  if (written < outFrames)
    std::memset(out + 2 * written, 0, static_cast<size_t>(outFrames - written) * 2 * sizeof(int16_t));
  return written;
}

}  // namespace engine::detail
