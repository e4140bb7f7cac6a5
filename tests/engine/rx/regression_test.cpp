// Regressions found in review: each case names the fault it guards.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/rx/timers.h"
#include "engine/task/observable_tasks.h"
#include "engine/task/task.h"
#include "engine/task/task_combinators.h"
#include "engine/task/task_completion_source.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/engine/rx/recorder.h"
#include "tests/support/log_capture.h"

using namespace engine;
using namespace engine::rx;
using namespace engine::task;

namespace {

TEST(RxRegression, CompletionSkipsAnObserverDisposedByAnEarlierOne) {
  // Was: the disposed observer still got OnCompleted after its owner was freed.
  Subject<int> s;
  auto owner = std::make_unique<int>(7);
  int* raw = owner.get();
  int seen = 0;
  Disposable b;
  s.Subscribe([] {},
              [&] {
                b.Dispose();
                owner.reset();
              });
  b = s.Subscribe([] {}, [&, raw] { seen = *raw; });
  s.OnCompleted();
  EXPECT_EQ(seen, 0);
}

TEST(RxRegression, AsyncSubjectDroppedByItsOwnHandler) {
  // Was: a use-after-free inside the completion.
  auto s = std::make_unique<AsyncSubject<int>>();
  int got = 0;
  s->Subscribe([&](int v) {
    got = v;
    s.reset();
  });
  s->OnNext(4);
  s->OnCompleted();
  EXPECT_EQ(got, 4);
}

TEST(RxRegression, TakeOnePassesOneValueEvenWhenTheHandlerReenters) {
  Subject<int> s;
  std::vector<int> got;
  s.Take(1).Subscribe([&](int v) {
    got.push_back(v);
    if (v == 1) s.OnNext(2);
  });
  s.OnNext(1);
  EXPECT_EQ(got, (std::vector<int>{1}));
}

TEST(RxRegression, TimeoutFiresForASourceThatKeepsNoObserver) {
  rx_test::FrameDriver frames;
  rx_test::Recorder<int> r(Never<int>().Timeout(0.1));
  frames.Step(30);
  EXPECT_TRUE(r.FailedWith<TimeoutError>());
}

TEST(TaskRegression, AFailureIsLoggedWhenTheStreamSubscriberLeftBeforeIt) {
  testing_support::LogCapture log;
  {
    TaskCompletionSource<int> src;
    ToObservable(src.GetTask()).Subscribe([](int) {}).Dispose();
    src.TrySetException(std::make_exception_ptr(std::runtime_error("lost failure")));
  }
  EXPECT_TRUE(log.Contains("lost failure", LogLevel::Exception));
}

struct HitCounter {
  int hits = 0;
};

Task<> CountFirst(HitCounter* self, Observable<int> messages, CancellationToken token) {
  co_await FirstValue(messages, token);
  ++self->hits;
}

TEST(TaskRegression, NoResumeAfterCancellationEvenIfAValueArrivesInTheSameFrame) {
  // Was: the coroutine resumed after its owner was destroyed.
  rx_test::FrameDriver frames;
  Subject<int> messages;
  auto owner = std::make_unique<HitCounter>();
  Lifetime life = Lifetime::Create();
  Task<> t = CountFirst(owner.get(), messages, CancellationToken(life));
  life.End();
  owner.reset();
  messages.OnNext(1);
  frames.Step();
  EXPECT_TRUE(t.IsCanceled());
}

TEST(TaskRegression, CombinatorsTreatAnEmptyTaskAsAFailure) {
  // Was: a null dereference.
  auto all = WhenAll(std::vector<Task<int>>(1));
  EXPECT_TRUE(all.IsFaulted());
  (void)all.Exception();
  auto voids = WhenAll(std::vector<Task<>>(1));
  EXPECT_TRUE(voids.IsFaulted());
  (void)voids.Exception();
}

}  // namespace

namespace {

Task<int> AwaitFirstAndMark(Observable<int> o, bool* destroyed) {
  struct Mark {
    bool* d;
    ~Mark() { *d = true; }
  } mark{destroyed};
  co_return co_await FirstValue(o);
}

TEST(TaskRegression, AnAwaiterOfADroppedStreamIsCancelledNotLeaked) {
  // Was: the coroutine frame stayed suspended for good, owned by nobody.
  rx_test::FrameDriver frames;
  bool destroyed = false;
  Task<int> t;
  {
    auto s = std::make_unique<Subject<int>>();
    t = AwaitFirstAndMark(*s, &destroyed);
  }
  frames.Step();
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(t.IsCanceled());
}

}  // namespace
