// Streams that tick with the frame: every update, late update or fixed step, and life-bound ones.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/frame_hooks.h"
#include "engine/core/lifetime.h"
#include "engine/rx/observable.h"

namespace engine::rx {

/// Emits in every Update phase the number of earlier emissions (0, 1, 2 ...) of this
/// subscription. A subscription made during the Update phase starts with the next frame; one made
/// earlier in a frame gets that frame. Never completes. Main thread only.
Observable<int64_t> EveryUpdate();
/// As EveryUpdate, in the LateUpdate phase (after all updates and task continuations).
Observable<int64_t> EveryLateUpdate();
/// As EveryUpdate, once per fixed step (the FixedUpdate phase, 0..n times a frame).
Observable<int64_t> EveryFixedUpdate();

/// Emits Unit in each pass of `phase` (FixedUpdate, Update or LateUpdate) in which isActive()
/// holds (always when empty), and completes when `lifetime` ends (at once if it has ended).
/// The building block of the per-object streams. Main thread only.
Observable<Unit> FrameStreamOf(FramePhase phase, const Lifetime& lifetime, std::function<bool()> isActive = {});

/// Emits Unit once and completes when `lifetime` ends (at once if it has ended).
Observable<Unit> OnEndAsObservable(const Lifetime& lifetime);

}  // namespace engine::rx
