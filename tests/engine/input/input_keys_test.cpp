// Keys that went down are seen for the one frame they were fed in.
#include <gtest/gtest.h>

#include "engine/core/frame_hooks.h"
#include "engine/input/input.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(InputKeysTest, AKeyDownLastsOneFrame) {
  testing_support::EngineHarness h;
  bool feed = true;
  bool seenInFrame = false;
  const int hook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [&] {
        if (feed) engine::Input::KeyDown("space");
        feed = false;
      },
      engine::FramePriority::kScriptedTouches);
  const int probe =
      engine::FrameHooks::Add(engine::FramePhase::Update, [&] { seenInFrame = engine::Input::GetKeyDown("space"); });
  h.Step();
  EXPECT_TRUE(seenInFrame);
  EXPECT_FALSE(engine::Input::GetKeyDown("return"));
  h.Step();
  EXPECT_FALSE(seenInFrame);
  engine::FrameHooks::Remove(hook);
  engine::FrameHooks::Remove(probe);
}

}  // namespace
