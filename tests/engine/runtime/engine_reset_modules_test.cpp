// The engine reset as modules register with it: after a shutdown, nothing a run changed is left
// for the next one (settings, subscriptions, waiting tasks).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/engine_reset.h"
#include "engine/core/resources.h"
#include "engine/physics/physics_world.h"
#include "engine/rope/rope_world.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/message_broker.h"
#include "engine/task/frame_awaiters.h"
#include "tests/support/engine_harness.h"

namespace {

using namespace engine;

struct Ping {
  int n = 0;
};

TEST(EngineResetModulesTest, ShutdownPutsSettingsBackAndEndsWhatTheRunLeftRunning) {
  int pings = 0, ticks = 0;
  task::Task<> waiting;
  {
    testing_support::EngineHarness h;
    PhysicsWorld::SetGravity({1, 2});
    PhysicsWorld::SetLayerCollision(3, 4, false);
    RopeWorld::SetSubsteps(2);
    RopeWorld::SetIterations(7);
    // Left subscribed and waiting on purpose, as a forgetful test or module would.
    auto sub = rx::MessageBroker::Default().Receive<Ping>().Subscribe([&](const Ping&) { ++pings; });
    auto tick = rx::EveryUpdate().Subscribe([&](int64_t) { ++ticks; });
    waiting = task::DelayFrame(1000);
    h.Step();
    ASSERT_EQ(ticks, 1);
  }
  EXPECT_TRUE(waiting.IsCanceled()) << "a task waiting at shutdown must end, not resume in the next run";
  testing_support::EngineHarness next;
  EXPECT_EQ(PhysicsWorld::Gravity(), glm::vec2(0.0f, -9.81f));
  EXPECT_TRUE(PhysicsWorld::LayersCollide(3, 4));
  EXPECT_EQ(RopeWorld::Iterations(), 3);
  EXPECT_EQ(RopeWorld::Substeps(), 8);
  EXPECT_EQ(PhysicsWorld::Substeps(), RopeWorld::Substeps());
  rx::MessageBroker::Default().Publish(Ping{});
  next.Step(2);
  EXPECT_EQ(pings, 0) << "a subscriber of the last run still hears the broker";
  EXPECT_EQ(ticks, 1) << "a frame stream of the last run still ticks";
}

}  // namespace
