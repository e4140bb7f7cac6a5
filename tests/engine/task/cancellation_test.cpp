// Cancellation: a task waiting on a destroyed object's token ends cancelled and its frame unwinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/task/frame_awaiters.h"
#include "engine/task/object_cancellation.h"
#include "engine/task/task_combinators.h"
#include "engine/task/task_completion_source.h"
#include "tests/engine/rx/frame_driver.h"

using namespace engine::task;

namespace {

class Plain : public engine::Component {};

struct FrameProbe {
  bool* destroyed;
  ~FrameProbe() { *destroyed = true; }
};

// Waits frame after frame until cancelled (bounded, so a wait that never suspends fails the
// test instead of hanging it); records what it saw.
Task<> WaitForever(CancellationToken token, std::vector<std::string>* trace, bool* destroyed) {
  FrameProbe probe{destroyed};
  try {
    for (int i = 0; i < 100; ++i) co_await NextFrame(token);
    trace->push_back("gave up");
  } catch (const OperationCanceled&) {
    trace->push_back("canceled");
    throw;
  }
}

class CancellationTest : public ::testing::Test {
 protected:
  rx_test::FrameDriver frames;
};

TEST_F(CancellationTest, DestroyingTheObjectCancelsItsWaitingTasks) {
  auto* go = engine::GameObject::Create("A");
  auto* c = go->AddComponent<Plain>();
  std::vector<std::string> trace;
  bool destroyed = false;
  Task<> t = WaitForever(GetCancellationTokenOnDestroy(*c), &trace, &destroyed);
  frames.Step(3);
  EXPECT_FALSE(t.IsCompleted());
  engine::Destroy(go);
  frames.Step();  // destroyed at the end of this frame
  EXPECT_FALSE(t.IsCompleted());
  frames.Step();  // seen in the next Tasks phase
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_EQ(trace, (std::vector<std::string>{"canceled"}));
  EXPECT_TRUE(destroyed);
}

TEST_F(CancellationTest, AnAlreadyCancelledTokenFailsEveryWaitAtOnce) {
  CancellationTokenSource cts;
  cts.Cancel();
  const Task<> waits[] = {NextFrame(cts.Token()), DelayFrame(2, cts.Token()), Delay(1, cts.Token()),
                          WaitUntil([] { return true; }, cts.Token())};
  for (const auto& w : waits) EXPECT_TRUE(w.IsCanceled());
}

TEST_F(CancellationTest, WithCancellationGivesUpOnTheTaskButLetsItRun) {
  CancellationTokenSource cts;
  TaskCompletionSource<int> load;
  Task<int> waited = WithCancellation(load.GetTask(), cts.Token());
  cts.Cancel();
  EXPECT_FALSE(waited.IsCompleted()) << "delivered in the Tasks phase";
  frames.Step();
  EXPECT_TRUE(waited.IsCanceled());
  EXPECT_TRUE(load.TrySetResult(3)) << "the load itself was not cancelled";
  EXPECT_TRUE(waited.IsCanceled());
}

TEST_F(CancellationTest, WithCancellationPassesTheOutcomeWhenNotCancelled) {
  CancellationTokenSource cts;
  TaskCompletionSource<int> load;
  Task<int> waited = WithCancellation(load.GetTask(), cts.Token());
  load.TrySetResult(7);
  cts.Cancel();
  frames.Step();
  EXPECT_EQ(waited.GetResult(), 7);
}

TEST_F(CancellationTest, RegisteredCallbacksRunOnCancelUnlessDisposed) {
  CancellationTokenSource cts;
  int calls = 0;
  auto kept = cts.Token().Register([&] { ++calls; });
  auto dropped = cts.Token().Register([&] { calls += 10; });
  dropped.Dispose();
  cts.Cancel();
  cts.Token().Register([&] { calls += 100; });  // after cancellation: at once
  EXPECT_EQ(calls, 101);
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

}  // namespace
