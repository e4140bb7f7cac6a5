// The Tasks-phase queue: posted jobs first, then every waiter is polled once.
#include "engine/task/detail/scheduler.h"

#include <vector>

#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/rx/observer.h"

namespace engine::task::detail {
namespace {

struct Queue {
  std::vector<std::function<void()>> posted;
  std::vector<std::shared_ptr<Waiter>> waiters;
  bool running = false;

  Queue() {
    FrameHooks::Add(FramePhase::Tasks, [this] { Run(); });
    EngineReset::Register(
        "engine.tasks", [this] { CancelAll(); }, ResetStage::Work);
  }

  // Runs the jobs posted so far; jobs posted while these run wait for the next pass.
  void RunPosted() {
    auto jobs = std::move(posted);
    posted.clear();
    for (auto& job : jobs) {
      try {
        job();
      } catch (...) {
        rx::detail::LogCurrentException();
      }
    }
  }

  // Every waiting task ends as cancelled, so its coroutine unwinds now instead of resuming in a
  // later run against state that is gone. Cancellations post more work and wake more waiters,
  // so this repeats until the queue is quiet (bounded, in case a task keeps re-arming).
  void CancelAll() {
    for (int round = 0; round < 16 && (!posted.empty() || !waiters.empty()); ++round) {
      RunPosted();
      auto pending = std::move(waiters);
      waiters.clear();
      for (auto& w : pending) {
        if (!w) continue;
        try {
          w->Cancel();
        } catch (...) {
          rx::detail::LogCurrentException();
        }
      }
    }
    posted.clear();
    waiters.clear();
  }

  void Run() {
    if (running) return;
    running = true;
    RunPosted();
    // Index-based with the count fixed: a resumed task may add waiters, which wait a pass.
    const size_t n = waiters.size();
    bool anyDone = false;
    for (size_t i = 0; i < n; ++i) {
      Waiter* w = waiters[i].get();  // the slot keeps it alive even if the vector grows meanwhile
      bool done = true;
      try {
        done = w->Poll();
      } catch (...) {
        rx::detail::LogCurrentException();
      }
      if (done) {
        waiters[i].reset();
        anyDone = true;
      }
    }
    if (anyDone) std::erase(waiters, nullptr);
    running = false;
  }
};

Queue& TheQueue() {
  // Never destroyed: sources dropped during static teardown may still post here.
  static Queue* q = new Queue;
  return *q;
}

}  // namespace

void AddWaiter(std::shared_ptr<Waiter> waiter) { TheQueue().waiters.push_back(std::move(waiter)); }
void Post(std::function<void()> fn) { TheQueue().posted.push_back(std::move(fn)); }
size_t PendingCount() { return TheQueue().waiters.size() + TheQueue().posted.size(); }

}  // namespace engine::task::detail
