// Rating a chip name against the configured list.
#include "framework/debug/performance_checker.h"

#include <gtest/gtest.h>

#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::GpuData;
using KQ::PerformanceChecker;
using KQ::PerformanceLevel;

TEST(PerformanceCheckerTest, RatesAgainstTheList) {
  testing_support::EngineHarness h;
  const std::vector<GpuData> list = {{PerformanceLevel::High, "Adreno", 600},
                                     {PerformanceLevel::Medium, "Adreno", 500}};
  struct Case {
    const char* name;
    PerformanceLevel expected;
  };
  for (const Case& c : std::vector<Case>{{"Adreno (TM) 640", PerformanceLevel::High},
                                         {"Adreno (TM) 530", PerformanceLevel::Medium},
                                         {"Adreno (TM) 430", PerformanceLevel::Low},
                                         {"Mali-G76", PerformanceLevel::Low},
                                         {"Adreno (TM)", PerformanceLevel::Low},
                                         {"Adreno 99999999999", PerformanceLevel::Low},
                                         {"My Adreno 640", PerformanceLevel::Low}})
    EXPECT_EQ(PerformanceChecker::CheckGpu(c.name, list), c.expected) << c.name;
}

TEST(PerformanceCheckerTest, LowWithoutAConfigurationAndABadPrefixIsSkipped) {
  testing_support::ContentFixture content;
  testing_support::EngineHarness h({content.root()});
  const std::vector<GpuData> list = {{PerformanceLevel::High, "Adreno", 0}};
  EXPECT_EQ(PerformanceChecker::CheckGpu("Adreno 640", list), PerformanceLevel::Low);
  content.Write("resources/KQ.Basic.Config.json", "{}");
  const std::vector<GpuData> bad = {{PerformanceLevel::High, "Adreno(", 0}, {PerformanceLevel::Medium, "Adreno", 0}};
  EXPECT_EQ(PerformanceChecker::CheckGpu("Adreno 640", bad), PerformanceLevel::Medium);
  EXPECT_TRUE(h.log().Contains("gpuName 'Adreno('", engine::LogLevel::Error));
}

}  // namespace
