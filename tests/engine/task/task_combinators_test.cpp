// Combined tasks and the bridges to streams: WhenAll, awaiting a stream, a task as a stream.
#include "engine/task/task_combinators.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/rx/subject.h"
#include "engine/task/observable_tasks.h"
#include "engine/task/task_completion_source.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/engine/rx/recorder.h"

using namespace engine::task;
using engine::rx::Subject;
using engine::rx::Unit;
using rx_test::Recorder;

namespace {

TEST(TaskCombinatorsTest, WhenAllKeepsInputOrderWhateverTheFinishingOrder) {
  TaskCompletionSource<int> a, b;
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask(), Task<int>::FromResult(3)});
  b.TrySetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.TrySetResult(1);
  EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2, 3}));
}

TEST(TaskCombinatorsTest, WhenAllFailsAtTheFirstFailure) {
  TaskCompletionSource<> a, b;
  Task<> all = WhenAll({a.GetTask(), b.GetTask()});
  b.TrySetException(std::make_exception_ptr(std::runtime_error("b")));
  EXPECT_TRUE(all.IsFaulted());
  a.TrySetCanceled();
  EXPECT_THROW(all.GetResult(), std::runtime_error);
  EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsSucceeded());
}

TEST(TaskCombinatorsTest, WhenAllOfAnAbandonedSourceIsCancelledNotStuck) {
  // Regression: WhenAll held its inputs weakly, so a dropped source left it pending forever.
  rx_test::FrameDriver frames;
  Task<> all;
  {
    TaskCompletionSource<> source;
    all = WhenAll({source.GetTask()});
  }
  frames.Step();
  EXPECT_TRUE(all.IsCanceled());
}

TEST(TaskCombinatorsTest, FirstValueTakesOneValueAndUnsubscribes) {
  Subject<int> s;
  Task<int> first = FirstValue(s.AsObservable());
  s.OnNext(5);
  s.OnNext(6);
  EXPECT_EQ(first.GetResult(), 5);
  EXPECT_FALSE(s.HasObservers());
}

TEST(TaskCombinatorsTest, StreamEndsWithoutAValueOrWithAnErrorFailTheTask) {
  Subject<int> empty, broken;
  Task<int> first = FirstValue(empty.AsObservable());
  Task<int> last = ToTask(broken.AsObservable());
  empty.OnCompleted();
  broken.OnError(std::make_exception_ptr(std::runtime_error("stream")));
  EXPECT_THROW(first.GetResult(), engine::rx::NoElementsError);
  EXPECT_THROW(last.GetResult(), std::runtime_error);
}

TEST(TaskCombinatorsTest, ToTaskGivesTheLastValueAtCompletion) {
  Subject<int> s;
  Task<int> last = ToTask(s.AsObservable());
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_FALSE(last.IsCompleted());
  s.OnCompleted();
  EXPECT_EQ(last.GetResult(), 2);
}

TEST(TaskCombinatorsTest, CancellingAStreamWaitUnsubscribes) {
  rx_test::FrameDriver frames;
  Subject<Unit> s;
  CancellationTokenSource cts;
  Task<Unit> first = FirstValue(s.AsObservable(), cts.Token());
  cts.Cancel();
  frames.Step();
  EXPECT_TRUE(first.IsCanceled());
  EXPECT_FALSE(s.HasObservers());
}

TEST(TaskCombinatorsTest, ATaskAsAStream) {
  TaskCompletionSource<int> value;
  TaskCompletionSource<> done, failed;
  Recorder<int> v(ToObservable(value.GetTask()));
  Recorder<Unit> d(ToObservable(done.GetTask()));
  Recorder<Unit> f(ToObservable(failed.GetTask()));
  value.TrySetResult(9);
  done.TrySetResult();
  failed.TrySetException(std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_EQ(v.values, (std::vector<int>{9}));
  EXPECT_TRUE(v.completed);
  EXPECT_EQ(d.values.size(), 1u);
  EXPECT_TRUE(d.completed);
  EXPECT_TRUE(f.FailedWith<std::runtime_error>());
}

}  // namespace
