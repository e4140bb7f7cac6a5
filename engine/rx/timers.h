// Timers in game time and in frames, ticking in the Update phase.
#pragma once

#include <cstdint>

#include "engine/rx/observable.h"

namespace engine::rx {

/// Emits 0 once `dueSeconds` of game time (Time::Now) after the subscription, then completes.
/// A due time <= 0 emits at once, inside Subscribe. Later ticks arrive in the Update phase of the
/// first frame whose start time has reached them. Main thread only.
Observable<int64_t> Timer(double dueSeconds);
/// Emits 0 at dueSeconds, then 1, 2 ... every periodSeconds (at most one tick a frame; a period
/// <= 0 ticks every frame). Timer(0, 0.5) ticks at once, then at 0.5 s, 1 s ... Never completes.
Observable<int64_t> Timer(double dueSeconds, double periodSeconds);
/// Timer(periodSeconds, periodSeconds).
Observable<int64_t> Interval(double periodSeconds);

/// Emits 0 in the Update phase of the frame `dueFrames` after the subscription's frame, then
/// completes; dueFrames <= 0 emits at once, inside Subscribe.
Observable<int64_t> TimerFrame(int dueFrames);
/// Emits 0 at dueFrames, then 1, 2 ... every periodFrames frames (>= 1). Never completes.
Observable<int64_t> TimerFrame(int dueFrames, int periodFrames);
/// TimerFrame(periodFrames, periodFrames).
Observable<int64_t> IntervalFrame(int periodFrames);

}  // namespace engine::rx
