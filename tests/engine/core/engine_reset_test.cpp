// EngineReset: resets run stage by stage whatever order they registered in, and once per name.
#include "engine/core/engine_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::EngineReset;
using engine::ResetStage;

TEST(EngineResetTest, StagesRunInOrderAndWorkRunsAgainAfterState) {
  std::vector<std::string> ran;
  // Registered backwards on purpose: the stage decides, not the registration order.
  EngineReset::Register(
      "test.singletons", [&] { ran.push_back("singletons"); }, ResetStage::Singletons);
  EngineReset::Register("test.state", [&] { ran.push_back("state"); });
  EngineReset::Register(
      "test.work", [&] { ran.push_back("work"); }, ResetStage::Work);
  EngineReset::Register(
      "test.objects", [&] { ran.push_back("objects"); }, ResetStage::Objects);
  EngineReset::RunAll();
  // Names are replaced, not stacked: the captured vector must not be reached after this test.
  for (const char* name : {"test.singletons", "test.state", "test.work", "test.objects"})
    EngineReset::Register(name, nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"objects", "work", "state", "work", "singletons"}));
}

TEST(EngineResetTest, RegisteringANameAgainReplacesItsReset) {
  int first = 0, second = 0;
  EngineReset::Register("test.replaced", [&] { ++first; });
  EngineReset::Register("test.replaced", [&] { ++second; });
  EngineReset::RunAll();
  EngineReset::Register("test.replaced", nullptr);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(EngineResetTest, IsRunningOnlyInsideRunAllAndRunAllDoesNotRecurse) {
  int depth = 0, maxDepth = 0;
  bool sawRunning = false;
  EngineReset::Register("test.recursive", [&] {
    sawRunning = EngineReset::IsRunning();
    maxDepth = std::max(maxDepth, ++depth);
    EngineReset::RunAll();  // e.g. a reset that shuts something down which resets again
    --depth;
  });
  EngineReset::RunAll();
  EngineReset::Register("test.recursive", nullptr);
  EXPECT_TRUE(sawRunning);
  EXPECT_FALSE(EngineReset::IsRunning());
  EXPECT_EQ(maxDepth, 1);
}

}  // namespace
