// Swipe evaluation over scripted touches, and the angle grid.
#include "game/ui/swipe_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/errors.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

struct AngleCase {
  float base;
  int count;
  float expected;
};

class CorrectAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(CorrectAngleTest, SnapsHalvesToEven) {
  EXPECT_FLOAT_EQ(SwipeManager::CorrectAngle(GetParam().base, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorrectAngleTest,
                         ::testing::Values(AngleCase{45, 4, 0}, AngleCase{135, 4, 180}, AngleCase{100, 4, 90},
                                           AngleCase{-45, 4, 0}, AngleCase{50, 7, 51}, AngleCase{10, 1, 0}));

TEST(SwipeManagerTest, ACountBelowOneIsRefused) {
  EXPECT_THROW(SwipeManager::CorrectAngle(10, 0), engine::ArgumentError);
}

class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    swipe_ = SwipeManager::CreateInstance();
    swipe_->Initialize(true, true);
    swipe_->SwipeAsObservable().Subscribe([this](const SwipeManager::MoveInfo& m) { moves_.push_back(m); });
    swipe_->SwipeEndAsObservable().Subscribe([this] { ++ends_; });
  }
  testing_support::EngineHarness h_;
  SwipeManager* swipe_ = nullptr;
  std::vector<SwipeManager::MoveInfo> moves_;
  int ends_ = 0;
};

TEST_F(SwipeTest, NormalisedSpeedIsTheFrameDurationHoweverFastTheFinger) {
  h_.Step();
  moves_.clear();
  h_.TouchDown(0, {100, 100});
  h_.Step();
  h_.TouchMove(0, {400, 100});  // 300 pixels in one frame, to the right
  h_.Step();
  ASSERT_FALSE(moves_.empty());
  EXPECT_NEAR(moves_.back().Speed, 1.0f / 60.0f, 1e-5f);
  EXPECT_EQ(moves_.back().XDirection, 1.0f);
  EXPECT_NEAR(moves_.back().Degree, 90.0f, 1e-3f) << "a swipe to the right";
}

TEST_F(SwipeTest, NoFingerStillEmitsWithSpeedZero) {
  h_.Step(3);
  ASSERT_GE(moves_.size(), 2u);
  EXPECT_EQ(moves_.back().Speed, 0.0f);
  EXPECT_EQ(moves_.back().XDirection, 0.0f);
}

TEST_F(SwipeTest, ALiftInTheNextFrameGivesAnEndAndNoMove) {
  h_.Step();
  h_.TouchDown(0, {100, 100});
  h_.Step();
  const size_t before = moves_.size();
  h_.TouchUp(0, {100, 100});
  h_.Step();
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(moves_.size(), before);
}

}  // namespace
}  // namespace Vorn
