// The desktop social SDK: the start completes on a later frame, reports before it are refused.
#include "platform/social/desktop_social.h"

#include <gtest/gtest.h>

#include "tests/support/engine_harness.h"

namespace platform {
namespace {

TEST(DesktopSocialTest, StartsOnALaterFrameThenTakesTheActivationReport) {
  testing_support::EngineHarness h;
  DesktopSocial social;
  social.ActivateApp();
  EXPECT_TRUE(h.log().Contains("before the SDK is initialised", engine::LogLevel::Warning));
  int completions = 0;
  social.Initialize([&] {
    ++completions;
    social.ActivateApp();
  });
  social.Initialize([&] { ++completions; });
  EXPECT_EQ(completions, 0) << "never inside the call";
  EXPECT_FALSE(social.IsInitialized());
  h.Step(2);
  EXPECT_EQ(completions, 1) << "a second start while starting changes nothing";
  EXPECT_TRUE(social.IsInitialized());
  EXPECT_EQ(social.Reports(), (std::vector<std::string>{"initialized", "activateApp"}));
  EXPECT_TRUE(h.log().Contains("Social: app activation reported"));
}

TEST(DesktopSocialTest, AServiceGoneBeforeTheNextFrameCallsNothing) {
  testing_support::EngineHarness h;
  bool called = false;
  {
    DesktopSocial social;
    social.Initialize([&] { called = true; });
  }
  h.Step(2);
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform
