// The one-finger queries over the frame's touch list.
#include "framework/input/input_manager.h"

#include <gtest/gtest.h>

#include "tests/support/engine_harness.h"

namespace KQ {
namespace {

using testing_support::EngineHarness;

struct Expect {
  bool began, ended, single, more, dbl, multi;
  glm::vec2 single_pos, first_pos;
  float distance;
};

void Check(const Expect& e) {
  EXPECT_EQ(InputManager::IsBeganSingleTap(), e.began);
  EXPECT_EQ(InputManager::IsEndSingleTap(), e.ended);
  EXPECT_EQ(InputManager::IsSingleTap(), e.single);
  EXPECT_EQ(InputManager::IsMoreThanSingleTap(), e.more);
  EXPECT_EQ(InputManager::IsDoubleTap(), e.dbl);
  EXPECT_EQ(InputManager::IsMultiTap(), e.multi);
  EXPECT_EQ(InputManager::SinglePosition(), e.single_pos);
  EXPECT_EQ(InputManager::FirstPosition(), e.first_pos);
  EXPECT_FLOAT_EQ(InputManager::DoubleDistance(), e.distance);
}

TEST(InputManagerTest, QueriesFollowTheFingersFrameByFrame) {
  EngineHarness h;
  {
    SCOPED_TRACE("no touch");
    Check({false, false, false, false, false, false, {0, 0}, {0, 0}, 0});
  }
  h.TouchDown(0, {100, 200});
  h.Step();
  {
    SCOPED_TRACE("one finger down");
    Check({true, false, true, true, false, false, {100, 200}, {100, 200}, 0});
  }
  h.TouchDown(1, {103, 204});
  h.Step();
  {
    SCOPED_TRACE("two fingers");
    Check({false, false, false, true, true, true, {0, 0}, {100, 200}, 5});
  }
  h.TouchUp(1, {103, 204});
  h.Step();
  h.Step();
  h.TouchUp(0, {110, 200});
  h.Step();
  {
    SCOPED_TRACE("the lifting frame of a single finger");
    Check({false, true, true, true, false, false, {110, 200}, {110, 200}, 0});
  }
  h.Step();
  {
    SCOPED_TRACE("after the lift");
    Check({false, false, false, false, false, false, {0, 0}, {0, 0}, 0});
  }
}

}  // namespace
}  // namespace KQ
