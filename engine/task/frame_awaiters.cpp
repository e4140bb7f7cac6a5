// Frame, time and condition waits as Tasks-phase waiters.
#include "engine/task/frame_awaiters.h"

#include "engine/core/time.h"
#include "engine/task/detail/scheduler.h"

namespace engine::task {
namespace {

// Same slack as the rx timers, so a Delay and a Timer of equal length end in the same frame.
constexpr double kTimeSlack = 1e-7;

class ReadyWaiter final : public detail::Waiter {
 public:
  ReadyWaiter(std::shared_ptr<detail::TaskState<void>> state, CancellationToken token, std::function<bool()> ready)
      : state_(std::move(state)), token_(std::move(token)), ready_(std::move(ready)) {}

  bool Poll() override {
    if (state_->IsDone()) return true;
    if (token_.IsCancellationRequested()) {
      state_->TrySetCanceled();
      return true;
    }
    bool ready = false;
    try {
      ready = ready_();
    } catch (...) {
      state_->TrySetException(std::current_exception());
      return true;
    }
    if (ready) state_->TrySetResult();
    return ready;
  }

  void Cancel() override { state_->TrySetCanceled(); }

 private:
  std::shared_ptr<detail::TaskState<void>> state_;
  CancellationToken token_;
  std::function<bool()> ready_;
};

Task<> Wait(CancellationToken token, std::function<bool()> ready) {
  if (token.IsCancellationRequested()) return Task<>::FromCanceled();
  auto state = std::make_shared<detail::TaskState<void>>();
  detail::AddWaiter(std::make_shared<ReadyWaiter>(state, std::move(token), std::move(ready)));
  return Task<>(state);
}

}  // namespace

Task<> NextFrame(CancellationToken token) { return DelayFrame(1, std::move(token)); }

Task<> DelayFrame(int frames, CancellationToken token) {
  if (token.IsCancellationRequested()) return Task<>::FromCanceled();
  if (frames <= 0) return Task<>::Completed();
  const int64_t due = Time::FrameCount() + frames;
  return Wait(std::move(token), [due] { return Time::FrameCount() >= due; });
}

Task<> Delay(double seconds, CancellationToken token) {
  if (token.IsCancellationRequested()) return Task<>::FromCanceled();
  if (seconds <= 0) return Task<>::Completed();
  const double start = Time::Now();
  return Wait(std::move(token), [start, seconds] { return Time::Now() - start + kTimeSlack >= seconds; });
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
  if (token.IsCancellationRequested()) return Task<>::FromCanceled();
  try {
    if (predicate()) return Task<>::Completed();
  } catch (...) {
    return Task<>::FromException(std::current_exception());
  }
  return Wait(std::move(token), std::move(predicate));
}

}  // namespace engine::task
