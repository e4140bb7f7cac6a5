// Waiting for frames, game time or a condition; each wait resumes in a frame's Tasks phase.
#pragma once

#include <functional>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine::task {

/// Finishes in the Tasks phase of the next frame (the first frame numbered after the current
/// one), whatever phase it is awaited in. Main thread only.
/// Every wait here is cancelled by its token: it then ends with OperationCanceled in the next
/// Tasks phase (at once when the token is already cancelled).
Task<> NextFrame(CancellationToken token = {});
/// Finishes in the Tasks phase of the frame `frames` after the current one; <= 0 finishes at once.
Task<> DelayFrame(int frames, CancellationToken token = {});
/// Finishes in the Tasks phase of the first frame whose start is `seconds` of game time
/// (Time::Now) after the current frame's start; <= 0 finishes at once.
Task<> Delay(double seconds, CancellationToken token = {});
/// Finishes at once when predicate() holds, else in the first Tasks phase in which it does
/// (checked once per frame). A throwing predicate fails the task.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

}  // namespace engine::task
