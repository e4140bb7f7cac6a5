// Frame waits: which frame and which phase a waiting task resumes in.
#include "engine/task/frame_awaiters.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/timers.h"
#include "tests/engine/rx/frame_driver.h"

using namespace engine::task;
using engine::Time;

namespace {

class FrameAwaitersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frames.Step();  // be inside a numbered frame
    // Marks each Update and LateUpdate pass, so a resume shows where in the frame it landed.
    marks.Add(
        engine::rx::EveryUpdate().Subscribe([this] { trace.push_back("U" + std::to_string(Time::FrameCount())); }));
    marks.Add(
        engine::rx::EveryLateUpdate().Subscribe([this] { trace.push_back("L" + std::to_string(Time::FrameCount())); }));
  }
  void TearDown() override { marks.Dispose(); }

  std::vector<std::string> trace;
  engine::rx::CompositeDisposable marks;
  rx_test::FrameDriver frames;
};

Task<> Resume(Task<> wait, std::vector<std::string>* trace) {
  co_await wait;
  trace->push_back("T" + std::to_string(Time::FrameCount()));
}

TEST_F(FrameAwaitersTest, NextFrameResumesInTheNextFramesTasksPhaseWhereverItWasAwaited) {
  // From the Update pass, from the LateUpdate pass and from a Tasks-phase resume of frame 1.
  std::vector<Task<>> tasks;
  auto fromUpdate = engine::rx::EveryUpdate().First().Subscribe([&] { tasks.push_back(Resume(NextFrame(), &trace)); });
  auto fromLate =
      engine::rx::EveryLateUpdate().First().Subscribe([&] { tasks.push_back(Resume(NextFrame(), &trace)); });
  tasks.push_back([](std::vector<std::string>* t) -> Task<> {
    co_await NextFrame();
    t->push_back("T" + std::to_string(Time::FrameCount()) + "+");
    co_await NextFrame();
    t->push_back("T" + std::to_string(Time::FrameCount()));
  }(&trace));
  frames.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"U1", "T1+", "L1", "U2", "T2", "T2", "T2", "L2", "U3", "L3"}));
}

TEST_F(FrameAwaitersTest, DelayFrameAndDelayCountFramesAndGameTime) {
  struct Case {
    const char* name;
    std::function<Task<>()> wait;
    int64_t framesLater;  // 0: finished at once
  };
  const Case cases[] = {
      {"DelayFrame(3)", [] { return DelayFrame(3); }, 3},
      {"DelayFrame(0)", [] { return DelayFrame(0); }, 0},
      {"Delay(0.5)", [] { return Delay(0.5); }, 30},
      {"Delay(0)", [] { return Delay(0); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t start = Time::FrameCount();
    Task<> t = c.wait();
    int64_t done = t.IsCompleted() ? start : -1;
    for (int i = 0; i < 40 && done < 0; ++i) {
      frames.Step();
      if (t.IsCompleted()) done = Time::FrameCount();
    }
    EXPECT_EQ(done - start, c.framesLater);
  }
}

TEST_F(FrameAwaitersTest, DelayEndsInTheSameFrameAsATimerOfTheSameLength) {
  int64_t timerFrame = -1;
  auto timer = engine::rx::Timer(2.5).Subscribe([&] { timerFrame = Time::FrameCount(); });
  Task<> delay = Delay(2.5);
  while (!delay.IsCompleted()) frames.Step();
  EXPECT_EQ(Time::FrameCount(), timerFrame);
}

TEST_F(FrameAwaitersTest, WaitUntilChecksAtOnceThenOncePerFrame) {
  int checks = 0;
  bool open = false;
  Task<> ready = WaitUntil([] { return true; });
  EXPECT_TRUE(ready.IsSucceeded());
  Task<> t = WaitUntil([&] {
    ++checks;
    return open;
  });
  frames.Step(2);
  open = true;
  EXPECT_FALSE(t.IsCompleted());
  frames.Step();
  EXPECT_TRUE(t.IsSucceeded());
  EXPECT_EQ(checks, 4);
}

TEST_F(FrameAwaitersTest, AThrowingConditionFailsTheWait) {
  int calls = 0;
  Task<> t = WaitUntil([&]() -> bool {
    if (++calls == 2) throw std::runtime_error("condition broke");
    return false;
  });
  frames.Step();
  EXPECT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.GetResult(), std::runtime_error);
}

}  // namespace
