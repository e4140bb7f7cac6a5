// Children side by side: each one's output and exit code come back in the order asked, whatever
// order they end in.
#include "game/check/child_processes.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

std::vector<std::string> Sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(ChildProcessesTest, ResultsComeBackInCommandOrder) {
  // The first ends last: its result must still be first.
  const std::vector<ChildResult> r = RunChildren(
      {Sh("sleep 0.3; echo first"), Sh("echo second; exit 3"), Sh("kill -TERM $$"), {"/nonexistent/tool"}}, 2);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].output, "first\n");
  EXPECT_EQ(r[0].exitCode, 0);
  EXPECT_EQ(r[1].output, "second\n");
  EXPECT_EQ(r[1].exitCode, 3);
  EXPECT_EQ(r[2].exitCode, 128 + 15) << "a signal is 128 + its number";
  EXPECT_NE(r[3].exitCode, 0) << "a program that is not there";
}

TEST(ChildProcessesTest, OutputLongerThanAPipeIsKeptWhole) {
  const std::vector<ChildResult> r = RunChildren({Sh("yes x | head -c 200000")}, 1);
  ASSERT_EQ(r.size(), 1u);
  std::string expected;
  while (expected.size() < 200000) expected += "x\n";
  EXPECT_EQ(r[0].output.size(), 200000u);
  EXPECT_TRUE(r[0].output == expected) << "the output came back out of order or damaged";
}

}  // namespace
}  // namespace Vorn
