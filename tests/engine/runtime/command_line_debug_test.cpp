// The --debug switch of the command line.
#include <gtest/gtest.h>

#include "engine/runtime/command_line.h"

namespace {

TEST(CommandLineDebugTest, DebugIsOffUnlessAskedForAndListedInTheUsage) {
  auto plain = engine::CommandLine::Parse({"--headless"});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->debug);
  auto debug = engine::CommandLine::Parse({"--debug", "--frames", "3"});
  ASSERT_TRUE(debug);
  EXPECT_TRUE(debug->debug);
  EXPECT_EQ(debug->frames, 3);
  EXPECT_NE(engine::CommandLine::Usage("vorn").find("--debug"), std::string::npos);
}

}  // namespace
