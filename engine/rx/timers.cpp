// Timer nodes: due checks against the frame clock once per Update pass.
#include "engine/rx/timers.h"

#include <algorithm>
#include <optional>

#include "engine/core/time.h"
#include "engine/rx/detail/frame_list.h"

namespace engine::rx {
namespace {

// Game time is a sum of frame steps; 30 steps of 1/60 may land a hair below 0.5.
constexpr double kTimeSlack = 1e-7;

class SecondsTimerNode final : public detail::ObserverNode<int64_t> {
 public:
  SecondsTimerNode(ObserverPtr<int64_t> o, double due, std::optional<double> period)
      : ObserverNode(std::move(o)), start_(Time::Now()), next_(due), period_(period) {}

  bool DueNow() const { return next_ <= 0; }
  void Tick() override {
    if (Time::FrameCount() != lastFrame_ && Time::Now() - start_ + kTimeSlack >= next_) Fire();
  }
  void Fire() {
    lastFrame_ = Time::FrameCount();
    Emit(index_++);
    if (!period_) {
      Complete();
      return;
    }
    // Next due point on the ideal grid, but never more than one tick per frame.
    next_ += std::max(*period_, 0.0);
  }

 private:
  double start_;
  double next_;
  std::optional<double> period_;
  int64_t index_ = 0;
  int64_t lastFrame_ = -1;
};

class FrameTimerNode final : public detail::ObserverNode<int64_t> {
 public:
  FrameTimerNode(ObserverPtr<int64_t> o, int due, std::optional<int> period)
      : ObserverNode(std::move(o)), start_(Time::FrameCount()), next_(due), period_(period) {}

  bool DueNow() const { return next_ <= 0; }
  void Tick() override {
    if (Time::FrameCount() - start_ >= next_) Fire();
  }
  void Fire() {
    Emit(index_++);
    if (!period_) {
      Complete();
      return;
    }
    next_ += std::max(*period_, 1);
  }

 private:
  int64_t start_;
  int64_t next_;
  std::optional<int> period_;
  int64_t index_ = 0;
};

class ActionNode final : public detail::FrameNode {
 public:
  ActionNode(double due, std::function<void()> fn) : start_(Time::Now()), due_(due), fn_(std::move(fn)) {}
  void Tick() override {
    if (Time::Now() - start_ + kTimeSlack < due_) return;
    auto fn = fn_;  // Kill releases fn_; run a copy
    Kill();
    fn();
  }

 private:
  void Release() override { fn_ = nullptr; }
  double start_;
  double due_;
  std::function<void()> fn_;
};

template <class Node, class... Args>
Disposable StartTimer(ObserverPtr<int64_t> o, Args... args) {
  auto node = std::make_shared<Node>(std::move(o), args...);
  detail::ListFor(FramePhase::Update).Add(node);
  Disposable handle = detail::KillHandle(node);
  if (node->DueNow()) node->RunBusy([&] { node->Fire(); });
  return handle;
}

}  // namespace

Observable<int64_t> Timer(double dueSeconds) {
  return Observable<int64_t>([dueSeconds](ObserverPtr<int64_t> o) {
    return StartTimer<SecondsTimerNode>(std::move(o), dueSeconds, std::optional<double>());
  });
}

Observable<int64_t> Timer(double dueSeconds, double periodSeconds) {
  return Observable<int64_t>([dueSeconds, periodSeconds](ObserverPtr<int64_t> o) {
    return StartTimer<SecondsTimerNode>(std::move(o), dueSeconds, std::optional<double>(periodSeconds));
  });
}

Observable<int64_t> Interval(double periodSeconds) { return Timer(periodSeconds, periodSeconds); }

Observable<int64_t> TimerFrame(int dueFrames) {
  return Observable<int64_t>([dueFrames](ObserverPtr<int64_t> o) {
    return StartTimer<FrameTimerNode>(std::move(o), dueFrames, std::optional<int>());
  });
}

Observable<int64_t> TimerFrame(int dueFrames, int periodFrames) {
  return Observable<int64_t>([dueFrames, periodFrames](ObserverPtr<int64_t> o) {
    return StartTimer<FrameTimerNode>(std::move(o), dueFrames, std::optional<int>(periodFrames));
  });
}

Observable<int64_t> IntervalFrame(int periodFrames) { return TimerFrame(periodFrames, periodFrames); }

namespace detail {
Disposable ScheduleAfterSeconds(double seconds, std::function<void()> fn) {
  auto node = std::make_shared<ActionNode>(seconds, std::move(fn));
  ListFor(FramePhase::Update).Add(node);
  return KillHandle(node);
}
}  // namespace detail

}  // namespace engine::rx
