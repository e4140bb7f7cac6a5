// The RopeLab sandbox driven by a touch script, as `vorn --headless --scene RopeLab` runs it.
#include "engine/samples/rope_lab.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/body.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/touch_script.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine;

class RopeLab : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeConfig config;
    config.dataDir = data_.path();  // its own: test processes run side by side
    ASSERT_TRUE(Runtime::Boot(config));
    samples::RegisterRopeLab();
    SceneManager::LoadSceneAsync(samples::kRopeLabScene);
  }
  void TearDown() override {
    if (hook_) FrameHooks::Remove(hook_);
    Runtime::Shutdown();
  }
  testing_support::TempDir data_;
  void Play(const TouchScript& script, long frames) {
    hook_ = FrameHooks::Add(
        FramePhase::Input, [&] { script.Feed(frame_); }, FramePriority::kDeviceInput);
    for (long i = 0; i < frames; ++i, ++frame_) FrameLoop::Step(1.0 / 60.0);
    FrameHooks::Remove(hook_);
    hook_ = 0;
  }
  static TouchScript Tap(long frame, glm::vec2 at) {
    TouchScript s;
    s.Add(frame, {0, "began", at});
    s.Add(frame + 1, {0, "ended", at});
    return s;
  }

  long frame_ = 0;
  int hook_ = 0;
};

TEST_F(RopeLab, ThreeRopesLaidByHandAndTheBallLoadsOne) {
  auto script = TouchScript::Load(
      std::filesystem::path(VORN_SOURCE_DIR) / "tests/engine/samples/data/rope_lab_three_ropes.json");
  ASSERT_TRUE(script) << script.ErrorText();
  // The ball lands on the newest rope at frame 120 and rolls down to its lowest point.
  Play(*script, 330);

  auto ropes = FindObjectsOfType<Rope>();
  ASSERT_EQ(ropes.size(), 3u);
  auto pins = FindGameObjectsWithTag("Pin");
  for (Rope* rope : ropes) {
    // Each was let go over a second pin: its end now sits on one.
    glm::vec2 end(rope->PathControlPoints().back());
    bool onPin = false;
    for (GameObject* pin : pins) onPin |= glm::distance(end, glm::vec2(pin->GetTransform().Position())) < 1e-3f;
    EXPECT_TRUE(onPin);
    EXPECT_FALSE(rope->IsTorn());
  }
  // The iron ball rests on the newest rope, above it and no longer falling (it may still roll
  // slowly about the lowest point of the rope's dip).
  GameObject* ball = FindGameObject("IronBall");
  ASSERT_NE(ball, nullptr);
  Body* body = ball->GetComponent<Body>();
  EXPECT_LT(std::abs(body->Velocity().y), 0.2f);
  EXPECT_LT(glm::length(body->Velocity()), 0.5f);
  EXPECT_GT(body->Position().y, 2.0f);
  EXPECT_GT(ropes.back()->MaxTension(), 100.0f);
}

TEST_F(RopeLab, TearingButtonLetsTheBallThrough) {
  auto script = TouchScript::Load(
      std::filesystem::path(VORN_SOURCE_DIR) / "tests/engine/samples/data/rope_lab_three_ropes.json");
  ASSERT_TRUE(script) << script.ErrorText();
  Play(*script, 54);                  // two ropes laid, before the script starts the third
  Play(Tap(frame_, {119, 48}), 3);    // tearing on
  Play(Tap(frame_, {531, 48}), 150);  // the ball lands on the second rope and breaks it
  auto ropes = FindObjectsOfType<Rope>();
  int torn = 0;
  for (Rope* r : ropes) torn += r->IsTorn();
  EXPECT_EQ(torn, 1);
  Play(Tap(frame_, {943, 48}), 3);  // clear
  EXPECT_TRUE(FindObjectsOfType<Rope>().empty());
  EXPECT_EQ(FindGameObject("IronBall"), nullptr);
}

}  // namespace
