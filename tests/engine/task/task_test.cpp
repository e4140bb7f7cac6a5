// Tasks: eager start, awaiting values and failures, completion sources, frames freed, and the
// logging of failures nobody looked at.
#include "engine/task/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/task/frame_awaiters.h"
#include "engine/task/task_completion_source.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/support/log_capture.h"

using namespace engine::task;

namespace {

// Sets a flag when the coroutine frame holding it is destroyed.
struct TaskFrameProbe {
  bool* destroyed;
  ~TaskFrameProbe() { *destroyed = true; }
};

Task<int> Value(Task<int> input, std::vector<std::string>* trace) {
  trace->push_back("start");
  int v = co_await input;
  trace->push_back("resumed");
  co_return v * 2;
}

Task<int> Fails(Task<> input) {
  co_await input;
  throw std::runtime_error("step failed");
}

Task<std::string> CatchesFailure(Task<int> inner) {
  try {
    co_await inner;
  } catch (const std::runtime_error& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "no failure";
}

Task<> HoldsProbe(Task<> input, bool* destroyed) {
  TaskFrameProbe probe{destroyed};
  co_await input;
}

TEST(TaskTest, StartsAtOnceAndResumesWhenTheAwaitedTaskFinishes) {
  std::vector<std::string> trace;
  TaskCompletionSource<int> source;
  Task<int> t = Value(source.GetTask(), &trace);
  EXPECT_EQ(trace, (std::vector<std::string>{"start"})) << "eager: runs to the first suspension";
  EXPECT_FALSE(t.IsCompleted());
  EXPECT_TRUE(source.TrySetResult(21));
  EXPECT_FALSE(source.TrySetResult(5)) << "a source finishes once";
  EXPECT_EQ(trace, (std::vector<std::string>{"start", "resumed"}));
  EXPECT_EQ(t.GetResult(), 42);
}

TEST(TaskTest, AFinishedTaskIsAwaitedWithoutSuspendingAndByManyAwaiters) {
  std::vector<std::string> trace;
  Task<int> ready = Task<int>::FromResult(4);
  Task<int> a = Value(ready, &trace);
  Task<int> b = Value(ready, &trace);
  EXPECT_EQ(a.GetResult() + b.GetResult(), 16);
}

TEST(TaskTest, FailuresTravelThroughAwaitsToTheFirstCatch) {
  TaskCompletionSource<> go;
  Task<std::string> outer = CatchesFailure(Fails(go.GetTask()));
  go.TrySetResult();
  EXPECT_EQ(outer.GetResult(), "caught step failed");
}

TEST(TaskTest, CompletionSourceOutcomes) {
  TaskCompletionSource<int> failed, canceled;
  failed.TrySetException(std::make_exception_ptr(std::logic_error("bad")));
  canceled.TrySetCanceled();
  EXPECT_TRUE(failed.GetTask().IsFaulted());
  EXPECT_THROW(failed.GetTask().GetResult(), std::logic_error);
  EXPECT_TRUE(canceled.GetTask().IsCanceled());
  EXPECT_THROW(canceled.GetTask().GetResult(), OperationCanceled);
  EXPECT_FALSE(canceled.TrySetResult(1));
}

TEST(TaskTest, TheCoroutineFrameIsFreedWhenItFinishes) {
  bool destroyed = false;
  TaskCompletionSource<> go;
  Task<> t = HoldsProbe(go.GetTask(), &destroyed);
  EXPECT_FALSE(destroyed);
  go.TrySetResult();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(t.IsSucceeded());
}

TEST(TaskTest, AnAbandonedSourceCancelsItsAwaitersInTheNextTasksPhase) {
  rx_test::FrameDriver frames;
  bool destroyed = false;
  Task<> t;
  {
    TaskCompletionSource<> dropped;
    t = HoldsProbe(dropped.GetTask(), &destroyed);
  }
  EXPECT_FALSE(t.IsCompleted());
  frames.Step();
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_TRUE(destroyed) << "the waiting frame unwinds instead of leaking";
}

struct LogCase {
  const char* name;
  bool forget;  // Forget() before the failure
  bool await;   // someone awaits it
  bool cancel;  // cancelled instead of failed
  bool logged;
};

Task<> Awaits(Task<> t) { co_await t; }

TEST(TaskTest, OnlyFailuresNobodyObservedAreLogged) {
  const LogCase cases[] = {
      {"dropped unobserved", false, false, false, true},
      {"forgotten", true, false, false, true},
      {"awaited", false, true, false, false},
      {"cancelled", true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    {
      TaskCompletionSource<> source;
      Task<> t = source.GetTask();
      Task<> waiter;
      if (c.await) waiter = Awaits(t);
      if (c.forget) t.Forget();
      if (c.cancel)
        source.TrySetCanceled();
      else
        source.TrySetException(std::make_exception_ptr(std::runtime_error("lost failure")));
      if (c.forget) {
        EXPECT_EQ(log.Contains("lost failure", engine::LogLevel::Exception), c.logged) << "logged at the failure";
      }
      if (waiter.IsValid()) {
        EXPECT_THROW(waiter.GetResult(), std::runtime_error);
      }
    }
    EXPECT_EQ(log.Contains("lost failure", engine::LogLevel::Exception), c.logged);
    int lines = 0;
    for (auto& l : log.lines()) lines += l.text.find("lost failure") != std::string::npos;
    EXPECT_LE(lines, 1) << "logged once at most";
  }
}

}  // namespace
