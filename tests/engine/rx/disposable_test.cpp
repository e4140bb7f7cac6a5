// Disposables: run once, groups, replacement, counted shares and binding to a lifetime.
#include "engine/rx/disposable.h"

#include <gtest/gtest.h>

#include "engine/core/lifetime.h"

using engine::Lifetime;
using namespace engine::rx;

namespace {

struct Counter {
  int n = 0;
  Disposable Make() {
    return Disposable::Create([this] { ++n; });
  }
};

TEST(DisposableTest, RunsItsActionOnceAcrossCopies) {
  Counter c;
  Disposable d = c.Make();
  Disposable copy = d;
  EXPECT_FALSE(d.IsDisposed());
  copy.Dispose();
  d.Dispose();
  EXPECT_EQ(c.n, 1);
  EXPECT_TRUE(d.IsDisposed());
}

TEST(DisposableTest, CompositeDisposesMembersAndLateComersAtOnce) {
  Counter c;
  CompositeDisposable group;
  group.Add(c.Make());
  c.Make().AddTo(group);
  group.Clear();
  EXPECT_EQ(c.n, 2);
  EXPECT_FALSE(group.IsDisposed()) << "Clear keeps the group usable";
  group.Add(c.Make());
  group.Dispose();
  EXPECT_EQ(c.n, 3);
  group.Add(c.Make());
  EXPECT_EQ(c.n, 4) << "added after disposal: disposed at once";
}

TEST(DisposableTest, SerialDisposesThePreviousAndLaterOnes) {
  Counter c;
  SerialDisposable slot;
  slot.Set(c.Make());
  slot.Set(c.Make());
  EXPECT_EQ(c.n, 1);
  slot.Dispose();
  EXPECT_EQ(c.n, 2);
  slot.Set(c.Make());
  EXPECT_EQ(c.n, 3);
}

TEST(DisposableTest, RefCountDisposesTheWrappedOneWithTheLastHandle) {
  Counter c;
  RefCountDisposable shared(c.Make());
  Disposable h1 = shared.GetDisposable();
  Disposable h2 = shared.GetDisposable();
  shared.Dispose();
  h1.Dispose();
  h1.Dispose();  // a handle gives back one count only once
  EXPECT_EQ(c.n, 0);
  EXPECT_FALSE(shared.IsDisposed());
  h2.Dispose();
  EXPECT_EQ(c.n, 1);
  EXPECT_TRUE(shared.IsDisposed());
  Disposable late = shared.GetDisposable();
  late.Dispose();
  EXPECT_EQ(c.n, 1) << "a handle asked for afterwards does nothing";
}

TEST(DisposableTest, RefCountWithoutHandlesDisposesWithThePrimaryAndForceSkipsCounting) {
  Counter c;
  RefCountDisposable alone(c.Make());
  alone.Dispose();
  EXPECT_EQ(c.n, 1);

  RefCountDisposable forced(c.Make());
  Disposable h = forced.GetDisposable();
  forced.DisposeForce();
  EXPECT_EQ(c.n, 2);
  forced.Dispose();
  h.Dispose();
  EXPECT_EQ(c.n, 2);
}

TEST(DisposableTest, AddToLifetimeDisposesOnEndOrAtOnceWhenEnded) {
  Counter c;
  Lifetime life = Lifetime::Create();
  c.Make().AddTo(life);
  Disposable early = c.Make();
  early.AddTo(life);
  early.Dispose();  // unbinding it must leave the other binding in place
  EXPECT_EQ(c.n, 1);
  life.End();
  EXPECT_EQ(c.n, 2);
  c.Make().AddTo(life);
  EXPECT_EQ(c.n, 3);
}

}  // namespace
