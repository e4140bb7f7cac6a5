// SingletonClass: one lazily made instance per type, and the log line when making it fails.
#include "framework/core/singleton_class.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine_reset.h"
#include "tests/support/log_capture.h"

namespace KQTest {

struct Counted : KQ::SingletonClass<Counted> {
  static inline int made = 0;
  static inline int destroyed = 0;
  Counted() { ++made; }
  ~Counted() { ++destroyed; }
};

struct Other : KQ::SingletonClass<Other> {};

struct FailsOnce : KQ::SingletonClass<FailsOnce> {
  static inline bool fail = true;
  FailsOnce() {
    if (std::exchange(fail, false)) throw std::runtime_error("no resources");
  }
};

namespace {

TEST(SingletonClassTest, MakesOneInstancePerTypeOnFirstUse) {
  const int before = Counted::made;
  Counted& first = Counted::Instance();
  EXPECT_EQ(&Counted::Instance(), &first);
  EXPECT_EQ(Counted::made, before + 1);
  EXPECT_NE(static_cast<void*>(&Other::Instance()), static_cast<void*>(&first));
}

// Guards against a singleton of one test (or boot) living on into the next.
TEST(SingletonClassTest, TheEngineResetDeletesTheInstanceAndTheNextUseMakesANewOne) {
  Counted::Instance();
  const int made = Counted::made;
  const int destroyed = Counted::destroyed;
  engine::EngineReset::RunAll();
  EXPECT_EQ(Counted::destroyed, destroyed + 1);
  Counted::Instance();
  EXPECT_EQ(Counted::made, made + 1);
}

TEST(SingletonClassTest, FailedConstructionLogsTheTypeAndIsRetried) {
  FailsOnce::fail = true;
  testing_support::LogCapture log;
  EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
  EXPECT_TRUE(log.Contains("KQTest.FailsOnceis nothing", engine::LogLevel::Error));
  FailsOnce& made = FailsOnce::Instance();
  EXPECT_EQ(&FailsOnce::Instance(), &made);
  EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace
}  // namespace KQTest
