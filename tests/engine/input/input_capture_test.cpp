// A full-screen layer taking the touches: the game sees none of them, not even half a touch.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

class InputCaptureTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness h;
};

TEST_F(InputCaptureTest, CapturedFingersAreHiddenButTheLayerStillSeesThem) {
  Input::SetCaptureAll(true);
  h.TouchDown(0, {10, 10});
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  ASSERT_EQ(Input::DeviceTouches().size(), 1u);
  EXPECT_EQ(Input::DeviceTouches()[0].phase, TouchPhase::Began);
  Input::SetCaptureAll(false);
}

// Guards the fault where the game saw the lift of the finger that pressed an ad's close button.
TEST_F(InputCaptureTest, AFingerDownDuringCaptureStaysHiddenUntilItLifts) {
  h.TouchDown(0, {10, 10});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  Input::SetCaptureAll(true);
  EXPECT_EQ(Input::TouchCount(), 0) << "capture hides a finger that was already down";
  h.Step();
  Input::SetCaptureAll(false);
  h.TouchUp(0, {10, 10});
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0) << "the lift of a captured finger reached the game";
  ASSERT_EQ(Input::DeviceTouches().size(), 1u);
  EXPECT_EQ(Input::DeviceTouches()[0].phase, TouchPhase::Ended);
  h.TouchDown(1, {20, 20});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1) << "a new finger after the capture is the game's again";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputCaptureTest, OneCapturedFingerLeavesTheOthersVisible) {
  h.TouchDown(0, {10, 10});
  h.TouchDown(1, {50, 50});
  h.Step();
  Input::Claim(0, TouchLayer::Cover);
  Input::Claim(99, TouchLayer::Cover);  // unknown ids are ignored
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::DeviceTouches().size(), 2u);
}

TEST_F(InputCaptureTest, ResetEndsTheCapture) {
  Input::SetCaptureAll(true);
  Input::Reset();
  EXPECT_FALSE(Input::IsCaptureAll());
  h.TouchDown(0, {10, 10});
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 1);
}

}  // namespace
