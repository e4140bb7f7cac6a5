// The one claim: a layer earlier in the routing order keeps a finger from later ones and may take
// it from them; each list shows the fingers it should.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

class TouchClaimTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness h;
};

TEST_F(TouchClaimTest, TheEarlierLayerWins) {
  const struct {
    std::vector<TouchLayer> claims;  // in the order they are made
    TouchLayer owner;
  } cases[] = {
      {{}, TouchLayer::World},
      {{TouchLayer::Canvas}, TouchLayer::Canvas},
      {{TouchLayer::Canvas, TouchLayer::Gui}, TouchLayer::Gui},   // the GUI takes it from the UI
      {{TouchLayer::Gui, TouchLayer::Canvas}, TouchLayer::Gui},   // the UI cannot take the GUI's
      {{TouchLayer::Cover, TouchLayer::Gui}, TouchLayer::Cover},
      {{TouchLayer::Canvas, TouchLayer::Cover}, TouchLayer::Cover},
  };
  int id = 0;
  for (const auto& c : cases) {
    Input::Reset();
    h.TouchDown(id, {10, 10});
    h.Step();
    for (TouchLayer layer : c.claims) Input::Claim(id, layer);
    EXPECT_EQ(Input::OwnerOf(id), c.owner) << "case " << id;
    ASSERT_EQ(Input::Touches().size(), c.owner == TouchLayer::Cover ? 0u : 1u) << "case " << id;
    EXPECT_EQ(Input::UnclaimedTouches().size(), c.owner == TouchLayer::World ? 1u : 0u) << "case " << id;
    EXPECT_EQ(Input::DeviceTouches().size(), 1u);
    h.TouchUp(id, {10, 10});
    h.Step();
    ++id;
  }
}

TEST_F(TouchClaimTest, AClaimHoldsUntilTheFingerLiftsAndNeverReachesANewOne) {
  h.TouchDown(0, {10, 10});
  h.TouchDown(1, {50, 50});
  h.Step();
  EXPECT_TRUE(Input::Claim(0, TouchLayer::Canvas));
  EXPECT_FALSE(Input::Claim(7, TouchLayer::Canvas)) << "an unknown finger";
  h.TouchMove(0, {30, 30});
  h.Step();
  ASSERT_EQ(Input::UnclaimedTouches().size(), 1u);
  EXPECT_EQ(Input::UnclaimedTouches()[0].fingerId, 1);
  h.TouchUp(0, {30, 30});
  h.Step();
  EXPECT_EQ(Input::OwnerOf(0), TouchLayer::Canvas) << "still the UI's in the frame it lifts";
  EXPECT_FALSE(Input::Claim(0, TouchLayer::Gui)) << "a lifted finger is claimed no more";
  h.Step();
  h.TouchDown(0, {10, 10});
  h.Step();
  EXPECT_EQ(Input::OwnerOf(0), TouchLayer::World) << "the next press of the same finger is nobody's";
}

}  // namespace
