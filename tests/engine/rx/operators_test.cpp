// Operators: filtering, mapping, ending early, combining, hand-made streams, frame throttling.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rx/frame_streams.h"
#include "engine/rx/observable.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/engine/rx/recorder.h"
#include "tests/support/log_capture.h"

using namespace engine::rx;
using rx_test::Recorder;

namespace {

struct OperatorCase {
  const char* name;
  std::function<Observable<int>(Observable<int>)> apply;
  std::vector<int> input;
  std::vector<int> expected;
  bool endsEarly;  // completes before the input does
};

TEST(OperatorsTest, ValueOperatorsOverAFiniteInput) {
  const std::vector<OperatorCase> cases = {
      {"Where", [](auto o) { return o.Where([](int v) { return v % 2 == 0; }); }, {1, 2, 3, 4}, {2, 4}, false},
      {"Select", [](auto o) { return o.Select([](int v) { return v * 10; }); }, {1, 2}, {10, 20}, false},
      {"Take", [](auto o) { return o.Take(2); }, {5, 6, 7}, {5, 6}, true},
      {"Take(0)", [](auto o) { return o.Take(0); }, {5}, {}, true},
      {"TakeWhile", [](auto o) { return o.TakeWhile([](int v) { return v < 3; }); }, {1, 2, 3, 1}, {1, 2}, true},
      {"Skip", [](auto o) { return o.Skip(2); }, {1, 2, 3, 4}, {3, 4}, false},
      {"First", [](auto o) { return o.First(); }, {7, 8}, {7}, true},
      {"First(pred)", [](auto o) { return o.First([](int v) { return v > 7; }); }, {7, 8, 9}, {8}, true},
      {"DistinctUntilChanged", [](auto o) { return o.DistinctUntilChanged(); }, {1, 1, 2, 1}, {1, 2, 1}, false},
      {"Distinct", [](auto o) { return o.Distinct(); }, {1, 1, 2, 1, 3}, {1, 2, 3}, false},
      {"Do", [](auto o) { return o.Do([](int) {}); }, {1, 2}, {1, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Subject<int> source;
    Recorder<int> r(c.apply(source));
    for (int v : c.input) source.OnNext(v);
    EXPECT_EQ(r.values, c.expected);
    EXPECT_EQ(r.completed, c.endsEarly);
    if (c.endsEarly) {
      EXPECT_FALSE(source.HasObservers()) << "ending early unsubscribes from the source";
    }
    source.OnCompleted();
    EXPECT_TRUE(r.completed);
    EXPECT_FALSE(r.error);
  }
}

TEST(OperatorsTest, FirstOfAnEmptyStreamFails) {
  Subject<int> source;
  Recorder<int> r(source.First());
  source.OnCompleted();
  EXPECT_TRUE(r.FailedWith<NoElementsError>());
}

TEST(OperatorsTest, TakeUntilEndsWhenTheTriggerEmits) {
  Subject<int> source;
  Subject<Unit> stop;
  Recorder<int> r(source.TakeUntil(stop));
  source.OnNext(1);
  stop.OnNext(Unit{});
  source.OnNext(2);
  EXPECT_EQ(r.values, (std::vector<int>{1}));
  EXPECT_TRUE(r.completed);
  EXPECT_FALSE(source.HasObservers());
  EXPECT_FALSE(stop.HasObservers());
}

TEST(OperatorsTest, MergeInterleavesAndCompletesWithTheLastSource) {
  Subject<int> a, b;
  Recorder<int> r(a.Merge(b));
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  EXPECT_FALSE(r.completed);
  b.OnNext(3);
  b.OnCompleted();
  EXPECT_EQ(r.values, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(r.completed);
}

TEST(OperatorsTest, MergeFailsOnTheFirstErrorAndLeavesTheOthers) {
  Subject<int> a, b;
  Recorder<int> r(Merge(std::vector<Observable<int>>{a, b}));
  a.OnError(std::make_exception_ptr(std::runtime_error("a")));
  b.OnNext(1);
  EXPECT_TRUE(r.FailedWith<std::runtime_error>());
  EXPECT_TRUE(r.values.empty());
  EXPECT_FALSE(b.HasObservers());
}

TEST(OperatorsTest, WhenAllGathersLastValuesInInputOrder) {
  Subject<int> a, b;
  Recorder<std::vector<int>> r(WhenAll(std::vector<Observable<int>>{a, b}));
  b.OnNext(20);
  a.OnNext(1);
  a.OnNext(2);
  b.OnCompleted();
  EXPECT_TRUE(r.values.empty());
  a.OnCompleted();
  ASSERT_EQ(r.values.size(), 1u);
  EXPECT_EQ(r.values[0], (std::vector<int>{2, 20}));
  EXPECT_TRUE(r.completed);
}

TEST(OperatorsTest, WhenAllOfNothingAndOfAnEmptySource) {
  Recorder<std::vector<int>> none(WhenAll(std::vector<Observable<int>>{}));
  EXPECT_EQ(none.values, (std::vector<std::vector<int>>{{}}));
  EXPECT_TRUE(none.completed);

  Recorder<std::vector<int>> withEmpty(WhenAll(std::vector<Observable<int>>{Return(1), Empty<int>()}));
  EXPECT_TRUE(withEmpty.values.empty());
  EXPECT_TRUE(withEmpty.completed);
}

TEST(OperatorsTest, ToArrayDeliversEverythingAtCompletion) {
  Subject<int> source;
  Recorder<std::vector<int>> r(source.ToArray());
  source.OnNext(1);
  source.OnNext(2);
  EXPECT_TRUE(r.values.empty());
  source.OnCompleted();
  EXPECT_EQ(r.values, (std::vector<std::vector<int>>{{1, 2}}));
}

TEST(OperatorsTest, CreateDropsEventsAfterTheEndAndRunsItsTeardownFirst) {
  ObserverPtr<int> captured;
  std::vector<std::string> got;
  auto stream = Create<int>([&](ObserverPtr<int> o) {
    captured = o;
    // Like a request stream: disposing completes the observer.
    return Disposable::Create([o] { o->OnCompleted(); });
  });
  auto d = stream.Subscribe([&](int v) { got.push_back(std::to_string(v)); }, [&] { got.push_back("C"); });
  captured->OnNext(1);
  d.Dispose();
  captured->OnNext(2);
  captured->OnCompleted();
  EXPECT_EQ(got, (std::vector<std::string>{"1", "C"}));
}

TEST(OperatorsTest, AnUnhandledErrorGoesToTheEngineLog) {
  testing_support::LogCapture log;
  Subject<int> source;
  auto d = source.Subscribe([](int) {});
  source.OnError(std::make_exception_ptr(std::runtime_error("stream broke")));
  EXPECT_TRUE(log.Contains("stream broke", engine::LogLevel::Exception));
}

class FrameOperatorsTest : public ::testing::Test {
 protected:
  rx_test::FrameDriver h;
};

TEST_F(FrameOperatorsTest, ThrottleFirstFramePassesOneThenDropsTheNextFramesWorth) {
  Subject<int> clicks;
  Recorder<int> r(clicks.ThrottleFirstFrame(30));
  h.Step();
  clicks.OnNext(1);  // passes
  clicks.OnNext(2);  // same frame: dropped
  for (int i = 0; i < 30; ++i) {
    h.Step();
    clicks.OnNext(100 + i);  // the following 30 frames: dropped
  }
  h.Step();
  clicks.OnNext(3);  // 31 frames later: passes
  EXPECT_EQ(r.values, (std::vector<int>{1, 3}));
}

TEST_F(FrameOperatorsTest, TimeoutFailsWhenNothingArrivesInTime) {
  Subject<int> source;
  Recorder<int> r(source.Timeout(0.5));
  h.Step(20);
  source.OnNext(1);  // restarts the wait
  h.Step(29);
  EXPECT_FALSE(r.error);
  h.Step(1);
  EXPECT_TRUE(r.FailedWith<TimeoutError>());
  EXPECT_FALSE(source.HasObservers());
}

}  // namespace
