// The pitch resampler: reads a clip's frames at a rate other than one, for the mixer's voices.
#pragma once

#include <cstdint>

namespace engine::detail {

/// Writes outFrames interleaved stereo 16-bit frames into out, reading src (srcFrames stereo
/// frames) from *pos onwards, `rate` source frames per output frame, with linear interpolation;
/// *pos moves on. A looping read wraps to the start; a non-looping one stops at the end and
/// fills the rest of out with silence. Returns the frames written before the end. Pure; any
/// thread.
int Resample(const int16_t* src, int64_t srcFrames, double* pos, double rate, bool loop, int16_t* out, int outFrames);

}  // namespace engine::detail
