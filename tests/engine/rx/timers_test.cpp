// Timers: in which frames the ticks land, for game-time and frame-count timers.
#include "engine/rx/timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/time.h"
#include "tests/engine/rx/frame_driver.h"

using namespace engine::rx;

namespace {

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { h.Step(); }  // subscriptions below are made between frames 0 and 1
  rx_test::FrameDriver h;
};

struct TimerCase {
  const char* name;
  std::function<Observable<int64_t>()> make;
  // Frames after the subscription's frame in which a tick arrives; 0 = inside Subscribe.
  std::vector<int64_t> tickFrames;
  bool completes;
};

TEST_F(TimersTest, TicksLandInTheExpectedFrames) {
  const std::vector<TimerCase> cases = {
      {"Timer(0.5)", [] { return Timer(0.5); }, {30}, true},
      {"Timer(0)", [] { return Timer(0); }, {0}, true},
      {"Timer(0, 0.5)", [] { return Timer(0, 0.5); }, {0, 30, 60, 90}, false},
      {"Timer(0.25, 0.5)", [] { return Timer(0.25, 0.5); }, {15, 45, 75}, false},
      {"Interval(1)", [] { return Interval(1); }, {60}, false},
      {"TimerFrame(3)", [] { return TimerFrame(3); }, {3}, true},
      {"TimerFrame(0)", [] { return TimerFrame(0); }, {0}, true},
      {"TimerFrame(2, 5)",
       [] { return TimerFrame(2, 5); },
       {2, 7, 12, 17, 22, 27, 32, 37, 42, 47, 52, 57, 62, 67, 72, 77, 82, 87},
       false},
      {"IntervalFrame(30)", [] { return IntervalFrame(30); }, {30, 60, 90}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t base = engine::Time::FrameCount();
    std::vector<int64_t> frames;
    std::vector<int64_t> indices;
    bool completed = false;
    bool inSubscribe = true;
    auto d = c.make().Subscribe(
        [&](int64_t i) {
          frames.push_back(inSubscribe ? 0 : engine::Time::FrameCount() - base);
          indices.push_back(i);
        },
        [&] { completed = true; });
    inSubscribe = false;
    h.Step(90);
    d.Dispose();
    EXPECT_EQ(frames, c.tickFrames);
    for (size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int64_t>(i));
    EXPECT_EQ(completed, c.completes);
  }
}

TEST_F(TimersTest, LoadingDotsRunWhileTwiceTheLoadingTimeExceedsTheTick) {
  // The loading view's timer: at once and every 0.5 s, while 2 x loadingTime > tick number.
  const double loadingTime = 1.0;
  const int64_t base = engine::Time::FrameCount();
  std::vector<int64_t> ticks;
  int64_t endFrame = -1;
  auto d =
      Timer(0, 0.5)
          .TakeWhile([&](int64_t n) { return 2 * loadingTime > static_cast<double>(n); })
          .Subscribe([&](int64_t n) { ticks.push_back(n); }, [&] { endFrame = engine::Time::FrameCount() - base; });
  EXPECT_EQ(ticks, (std::vector<int64_t>{0}));
  h.Step(90);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(endFrame, 60) << "tick 2, one second after the call, ends it";
}

TEST_F(TimersTest, DisposingStopsATimerBeforeItsTick) {
  int ticks = 0;
  auto d = Timer(0.5).Subscribe([&] { ++ticks; });
  h.Step(10);
  d.Dispose();
  h.Step(30);
  EXPECT_EQ(ticks, 0);
}

}  // namespace
