// Worker registry and the engine-reset hook that stops and joins every worker.
#include "platform/analytics/detail/worker_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/engine_reset.h"
#include "platform/analytics/analytics_workers.h"

namespace platform {
namespace detail {
namespace {

std::mutex& Mutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<Worker*>& Workers() {
  static auto* w = new std::vector<Worker*>();
  return *w;
}

}  // namespace

void RegisterWorker(Worker* worker) {
  // Registered here, where the first worker is made, so no late completion outlives a reset.
  static const bool registered = [] {
    engine::EngineReset::Register("platform.analytics.workers", StopAnalyticsWorkers, engine::ResetStage::Work);
    return true;
  }();
  (void)registered;
  std::lock_guard lock(Mutex());
  Workers().push_back(worker);
}

void UnregisterWorker(Worker* worker) {
  std::lock_guard lock(Mutex());
  std::erase(Workers(), worker);
}

}  // namespace detail

void StopAnalyticsWorkers() {
  std::vector<detail::Worker*> workers;
  {
    std::lock_guard lock(detail::Mutex());
    workers = detail::Workers();
  }
  // All of one order asked first, so their last attempts run side by side within one budget.
  for (int order = 0; order <= 1; ++order) {
    for (detail::Worker* w : workers)
      if (w->StopOrder() == order) w->RequestStop();
    for (detail::Worker* w : workers)
      if (w->StopOrder() == order) w->Join();
  }
}

}  // namespace platform
