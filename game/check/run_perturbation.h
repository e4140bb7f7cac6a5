// The ways a stage's solution is replayed besides the checker's exact one: a hand's drag speeds,
// a pause before Start, and a window's uneven frame times. Each is seeded and deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/stage_touch_driver.h"

namespace Vorn {

/// How one replay differs from the exact headless run.
struct RunPerturbation {
  /// A short name for reports ("quick drags").
  std::string label;
  /// Frames each rope's drag takes from pin to pin.
  int dragMoves = StageTouchDriver::kDragMoves;
  /// Frames between the last rope and the press of Start (the exact run: none).
  int framesBeforeStart = 0;
  /// Frame times as a window has them (WindowFrameTimes) when not 0; exact 1/60 s frames when 0.
  uint32_t frameSeed = 0;
  /// The window's refresh rate, in frames per second, when frameSeed is set.
  int refreshRate = 60;
};

/// The replays every stage's solution must win, in report order. Any thread.
const std::vector<RunPerturbation>& PerturbedReplays();

/// A window's frame times, as a seeded sequence: vsync at refreshRate with a little scheduling
/// noise, now and then a missed vsync (a frame twice as long), rarely a longer stall. The same
/// seed gives the same times on every machine (the generator and the mapping are our own). Any
/// thread; one sequence per user.
class WindowFrameTimes {
 public:
  WindowFrameTimes(uint32_t seed, int refreshRate);
  /// The next frame's length in seconds.
  double Next();

 private:
  uint32_t NextBits();
  /// A number in [0, 1).
  double NextUnit();

  uint64_t state_;
  double period_;
};

}  // namespace Vorn
