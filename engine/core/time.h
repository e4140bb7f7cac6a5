// Frame time as game code reads it. Written by the runtime once per frame.
#pragma once

#include <cstdint>

namespace engine {

/// Process-wide frame clock. Main thread only.
struct Time {
  /// Seconds the current frame advances game time (1/60 in headless runs).
  static double DeltaTime();
  /// Seconds of game time since start-up, at the start of the current frame.
  static double Now();
  /// Number of the current frame, 0 for the first (-1 before it).
  static int64_t FrameCount();
  /// The physics step in seconds (1/60 unless set).
  static double FixedDeltaTime();
  static void SetFixedDeltaTime(double seconds);
  /// Target frames per second of a windowed run (0 means vsync only).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  /// Runtime only: starts a new frame that advances time by dt.
  static void BeginFrame(double dt);
  /// Runtime and tests only: back to frame 0, time 0.
  static void Reset();
};

}  // namespace engine
