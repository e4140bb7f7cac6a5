// The perturbed replays and the window frame times.
#include "game/check/run_perturbation.h"

namespace Vorn {
namespace {

// Chances per frame; a missed vsync once in about half a second, a stall (a page of log written,
// a notification drawn) once in about five seconds at 60 Hz.
constexpr double kMissedVsyncChance = 1.0 / 30.0;
constexpr double kStallChance = 1.0 / 300.0;
// Scheduling noise around the vsync period, as a share of it.
constexpr double kNoise = 0.08;

}  // namespace

const std::vector<RunPerturbation>& PerturbedReplays() {
  // Drags from a flick (4 frames, about 70 ms a rope) to a careful hand (45 frames, 0.75 s); a
  // player who looks at the ropes for two seconds before Start, so they settle and sag; and
  // windows at 60 Hz (three seeds) and at 30 Hz, where every frame runs two physics steps and the
  // touches fall between them. The last one puts a slow hand, a pause and a window together.
  static const std::vector<RunPerturbation> replays = {
      {"quick drags", 4, 0, 0, 60},
      {"slow drags", 45, 0, 0, 60},
      {"start after 2 s", 12, 120, 0, 60},
      {"window 60 Hz, seed 1", 12, 0, 1, 60},
      {"window 60 Hz, seed 2", 12, 0, 2, 60},
      {"window 60 Hz, seed 3", 12, 0, 3, 60},
      {"window 30 Hz, seed 4", 12, 0, 4, 30},
      {"slow drags, start after 1 s, window 60 Hz, seed 5", 30, 60, 5, 60},
  };
  return replays;
}

WindowFrameTimes::WindowFrameTimes(uint32_t seed, int refreshRate)
    : state_(0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) * 0xBF58476D1CE4E5B9ull)),
      period_(1.0 / static_cast<double>(refreshRate > 0 ? refreshRate : 60)) {}

uint32_t WindowFrameTimes::NextBits() {
  // splitmix64: small, fast, and the same everywhere, unlike the standard distributions.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

double WindowFrameTimes::NextUnit() { return static_cast<double>(NextBits()) / 4294967296.0; }

double WindowFrameTimes::Next() {
  const double roll = NextUnit();
  double frames = 1.0;
  if (roll < kStallChance)
    frames = 3.0 + NextUnit() * 3.0;  // 50 to 100 ms at 60 Hz
  else if (roll < kStallChance + kMissedVsyncChance)
    frames = 2.0;
  return period_ * (frames + (NextUnit() * 2.0 - 1.0) * kNoise);
}

}  // namespace Vorn
