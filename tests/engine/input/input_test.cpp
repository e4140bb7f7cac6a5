// Touch phases across frames, as device, mouse and script feed them.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness h;
};

TEST_F(InputTest, FingerPhasesFollowTheFrames) {
  h.TouchDown(0, {10, 10});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  h.TouchMove(0, {15, 12});
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 2));
  h.TouchUp(0, {15, 12});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1) << "a lifted finger is still listed in the frame it was lifted";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  h.Step();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeError);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenAsBeganThenEnded) {
  h.TouchDown(0, {1, 1});
  h.TouchUp(0, {1, 1});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  h.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, FingersStayInDeviceOrder) {
  h.TouchDown(7, {1, 1});
  h.Step();
  h.TouchDown(3, {2, 2});
  h.Step();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

}  // namespace
