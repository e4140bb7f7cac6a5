// Subjects: delivery order, subscribing and unsubscribing during an emission, ends, sharing.
#include "engine/rx/subject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine::rx;

namespace {

TEST(SubjectTest, DeliversInSubscriptionOrderUntilDisposed) {
  Subject<int> s;
  std::vector<std::string> got;
  auto a = s.Subscribe([&](int v) { got.push_back("a" + std::to_string(v)); });
  auto b = s.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); });
  s.OnNext(1);
  a.Dispose();
  a.Dispose();  // idempotent
  s.OnNext(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2"}));
  EXPECT_TRUE(s.HasObservers());
  b.Dispose();
  EXPECT_FALSE(s.HasObservers());
}

TEST(SubjectTest, SubscriberAddedDuringEmissionWaitsForTheNextValue) {
  Subject<int> s;
  std::vector<int> late;
  Disposable inner;
  auto outer = s.Subscribe([&](int) {
    if (inner.IsDisposed()) inner = s.Subscribe([&](int v) { late.push_back(v); });
  });
  s.OnNext(1);
  EXPECT_TRUE(late.empty());
  s.OnNext(2);
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(SubjectTest, UnsubscribingSelfOrOthersDuringEmissionIsSafe) {
  Subject<int> s;
  std::vector<std::string> got;
  Disposable first, second, third;
  first = s.Subscribe([&](int v) {
    got.push_back("1:" + std::to_string(v));
    first.Dispose();  // itself, while running
    third.Dispose();  // a later one, not yet reached
  });
  second = s.Subscribe([&](int v) { got.push_back("2:" + std::to_string(v)); });
  third = s.Subscribe([&](int v) { got.push_back("3:" + std::to_string(v)); });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_EQ(got, (std::vector<std::string>{"1:1", "2:1", "2:2"}));
}

TEST(SubjectTest, DisposingReleasesTheHandlerAtOnce) {
  Subject<int> s;
  auto token = std::make_shared<int>(0);
  std::weak_ptr<int> weak = token;
  auto d = s.Subscribe([token](int) {});
  token.reset();
  EXPECT_FALSE(weak.expired());
  d.Dispose();
  EXPECT_TRUE(weak.expired()) << "the subscription's captures must not outlive it";
}

TEST(SubjectTest, EndsReachCurrentAndLaterSubscribers) {
  struct Case {
    const char* name;
    bool fail;
  };
  for (const Case c : {Case{"completed", false}, Case{"failed", true}}) {
    SCOPED_TRACE(c.name);
    Subject<int> s;
    std::vector<std::string> got;
    auto record = [&](const char* who) {
      return s.Subscribe([&got, who](int v) { got.push_back(std::string(who) + std::to_string(v)); },
                         [&got, who](std::exception_ptr) { got.push_back(std::string(who) + "E"); },
                         [&got, who] { got.push_back(std::string(who) + "C"); });
    };
    auto early = record("a");
    s.OnNext(1);
    if (c.fail)
      s.OnError(std::make_exception_ptr(std::runtime_error("x")));
    else
      s.OnCompleted();
    s.OnNext(2);  // ignored after the end
    auto late = record("b");
    const char* end = c.fail ? "E" : "C";
    EXPECT_EQ(got, (std::vector<std::string>{"a1", std::string("a") + end, std::string("b") + end}));
    EXPECT_TRUE(s.IsStopped());
  }
}

TEST(SubjectTest, AsyncSubjectGivesTheLastValueAtCompletionAndToLateSubscribers) {
  AsyncSubject<int> s;
  std::vector<int> got;
  auto a = s.Subscribe([&](int v) { got.push_back(v); });
  s.OnNext(1);
  s.OnNext(2);
  EXPECT_TRUE(got.empty());
  s.OnCompleted();
  auto b = s.Subscribe([&](int v) { got.push_back(v * 10); });
  EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(SubjectTest, ShareSubscribesTheSourceOnceWhileAnyoneListens) {
  int subscriptions = 0;
  Subject<int> source;
  auto counted = Create<int>([&](ObserverPtr<int> o) {
    ++subscriptions;
    return source.Subscribe(o);
  });
  auto shared = counted.Share();
  std::vector<int> got;
  auto a = shared.Subscribe([&](int v) { got.push_back(v); });
  auto b = shared.Subscribe([&](int v) { got.push_back(v + 100); });
  source.OnNext(1);
  EXPECT_EQ(subscriptions, 1);
  EXPECT_EQ(got, (std::vector<int>{1, 101}));
  a.Dispose();
  b.Dispose();
  EXPECT_FALSE(source.HasObservers()) << "the last subscriber leaving disconnects";
  auto c = shared.Subscribe([](int) {});
  EXPECT_EQ(subscriptions, 2);
}

TEST(SubjectTest, PublishLastRefCountLoadsOnceAndServesLateSubscribersAtOnce) {
  int loads = 0;
  Subject<std::string> done;
  auto load = Create<std::string>([&](ObserverPtr<std::string> o) {
    ++loads;
    return done.Subscribe(o);
  });
  auto shared = load.PublishLast().RefCount();
  std::vector<std::string> got;
  auto a = shared.Subscribe([&](const std::string& v) { got.push_back("a:" + v); });
  auto b = shared.Subscribe([&](const std::string& v) { got.push_back("b:" + v); });
  done.OnNext("asset");
  done.OnCompleted();
  auto c = shared.Subscribe([&](const std::string& v) { got.push_back("c:" + v); });
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a:asset", "b:asset", "c:asset"}));
}

}  // namespace
