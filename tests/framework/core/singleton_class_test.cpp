// SingletonClass: one lazily made instance per type, and the log line when making it fails.
#include "framework/core/singleton_class.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/log_capture.h"

namespace KQTest {

struct Counted : KQ::SingletonClass<Counted> {
  static inline int made = 0;
  Counted() { ++made; }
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
  EXPECT_EQ(Counted::made, 0);
  Counted& first = Counted::Instance();
  EXPECT_EQ(&Counted::Instance(), &first);
  EXPECT_EQ(Counted::made, 1);
  EXPECT_NE(static_cast<void*>(&Other::Instance()), static_cast<void*>(&first));
}

TEST(SingletonClassTest, FailedConstructionLogsTheTypeAndIsRetried) {
  testing_support::LogCapture log;
  EXPECT_THROW(FailsOnce::Instance(), std::runtime_error);
  EXPECT_TRUE(log.Contains("KQTest.FailsOnceis nothing", engine::LogLevel::Error));
  FailsOnce& made = FailsOnce::Instance();
  EXPECT_EQ(&FailsOnce::Instance(), &made);
  EXPECT_EQ(log.CountErrors(), 1);
}

}  // namespace
}  // namespace KQTest
