// Ending the analytics services' worker threads together, with one bounded delivery attempt.
#pragma once

namespace platform {

/// Asks every live analytics worker to stop (each writes and syncs its events, then makes one
/// last delivery attempt of at most its exit budget, all at the same time) and joins them.
/// Registered with the engine reset; the program also calls it before it exits. Main thread.
void StopAnalyticsWorkers();

}  // namespace platform
