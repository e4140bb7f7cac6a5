// Value watches: the current value at once, then one value per change, ending with the lifetime.
#include "engine/rx/value_watch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/engine/rx/recorder.h"

using namespace engine::rx;
using rx_test::Recorder;

namespace {

class ValueWatchTest : public ::testing::Test {
 protected:
  rx_test::FrameDriver h;
};

TEST_F(ValueWatchTest, EmitsAtOnceThenOncePerFrameOnChange) {
  auto life = engine::Lifetime::Create();
  float value = 1.0f;
  Recorder<float> r(EveryValueChanged(life, [&] { return value; }));
  EXPECT_EQ(r.values, (std::vector<float>{1.0f})) << "the current value, inside Subscribe";
  h.Step();
  value = 2.0f;
  value = 3.0f;  // two writes between checks: one value
  h.Step();
  h.Step();
  value = 1.0f;
  h.Step();
  EXPECT_EQ(r.values, (std::vector<float>{1.0f, 3.0f, 1.0f}));
  life.End();
  EXPECT_TRUE(r.completed);
  value = 5.0f;
  h.Step();
  EXPECT_EQ(r.values.size(), 3u);
}

TEST_F(ValueWatchTest, SkipOneSeesOnlyChangesAfterTheFirstValue) {
  // The rope-length haptics pattern: react to every change after the first value seen.
  auto life = engine::Lifetime::Create();
  int value = 7;
  Recorder<int> r(EveryValueChanged(life, [&] { return value; }).Skip(1));
  h.Step();
  EXPECT_TRUE(r.values.empty());
  value = 8;
  h.Step();
  EXPECT_EQ(r.values, (std::vector<int>{8}));
  life.End();
}

TEST_F(ValueWatchTest, AComponentWatchEndsWhenItsObjectIsDestroyed) {
  auto* go = engine::GameObject::Create("A");
  struct Plain : engine::Component {};
  auto* c = go->AddComponent<Plain>();
  bool flag = false;
  Recorder<bool> r(EveryValueChanged(*c, [&] { return flag; }));
  engine::Destroy(go);
  h.Step();
  EXPECT_TRUE(r.completed);
  EXPECT_EQ(r.values, (std::vector<bool>{false}));
}

}  // namespace
