// The window frame times: the stored replay verdicts hold only while a seed gives the same times,
// and the times must look like a window's.
#include "game/check/run_perturbation.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(WindowFrameTimesTest, ASeedGivesTheSameTimesAndSeedsDiffer) {
  WindowFrameTimes a(1, 60), b(1, 60), c(2, 60);
  bool differs = false;
  for (int i = 0; i < 500; ++i) {
    const double t = a.Next();
    EXPECT_EQ(t, b.Next()) << "frame " << i;
    differs = differs || t != c.Next();
  }
  EXPECT_TRUE(differs);
}

TEST(WindowFrameTimesTest, TheSequenceIsPinned) {
  // A new generator or mapping changes every stored replay verdict: bump kSimulationVersion with it.
  WindowFrameTimes times(1, 60);
  EXPECT_NEAR(times.Next(), 0.0173538552, 1e-9);
  EXPECT_NEAR(times.Next(), 0.0173061887, 1e-9);
  EXPECT_NEAR(times.Next(), 0.0178604076, 1e-9);
}

TEST(WindowFrameTimesTest, MostFramesAreOneVsyncSomeTwoAndAFewStall) {
  for (int rate : {60, 30}) {
    WindowFrameTimes times(7, rate);
    const double period = 1.0 / rate;
    int one = 0, two = 0, stalls = 0;
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
      const double t = times.Next() / period;
      ASSERT_GT(t, 0.9);
      ASSERT_LT(t, 6.1);
      if (t < 1.1)
        ++one;
      else if (t < 2.1)
        ++two;
      else
        ++stalls;
    }
    EXPECT_GT(one, n * 9 / 10) << rate;
    EXPECT_NEAR(two, n / 30, n / 100) << rate;
    EXPECT_GT(stalls, 0) << rate;
    EXPECT_LT(stalls, n / 100) << rate;
  }
}

}  // namespace
}  // namespace Vorn
