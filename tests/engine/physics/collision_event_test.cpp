// Collision and trigger begin events: after the step, once per contact, to both sides.
#include "engine/core/frame_hooks.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

class CollisionEvents : public PhysicsScene {};

TEST_F(CollisionEvents, BeginIsDeliveredOnceToBothCollidersAfterTheStep) {
  BoxCollider* floor = Floor(0.0f);
  Body* ball = Ball({0, 0.6f});
  Collider* ballCollider = ball->GetGameObject().GetComponent<Collider>();
  std::vector<Collision> onBall, onFloor;
  bool insideStep = false;
  struct Flag : PhysicsStepListener {
    bool* inside;
    void BeginStep(float) override { *inside = true; }
    void EndStep(float) override { *inside = false; }
  } flag;
  flag.inside = &insideStep;
  PhysicsWorld::AddStepListener(&flag);
  bool calledInside = false;
  auto a = ballCollider->OnCollisionEnterAsObservable().Subscribe([&](const Collision& c) {
    calledInside |= insideStep;
    onBall.push_back(c);
  });
  auto b = floor->OnCollisionEnterAsObservable().Subscribe([&](const Collision& c) { onFloor.push_back(c); });
  Frames(90);
  PhysicsWorld::RemoveStepListener(&flag);
  a.Dispose();
  b.Dispose();
  ASSERT_EQ(onBall.size(), 1u);
  ASSERT_EQ(onFloor.size(), 1u);
  EXPECT_FALSE(calledInside);
  EXPECT_EQ(onBall[0].other.Get(), floor);
  EXPECT_EQ(onFloor[0].other.Get(), ballCollider);
  // The normal points from the receiving collider to the other; the ball was falling.
  EXPECT_LT(onBall[0].normal.y, -0.9f);
  EXPECT_GT(onFloor[0].normal.y, 0.9f);
  EXPECT_GT(onBall[0].relativeVelocity.y, 1.0f);
}

TEST_F(CollisionEvents, TriggerReportsEntryAndPushesNothing) {
  BoxCollider* zone = Floor(0.0f);
  zone->SetTrigger(true);
  Body* ball = Ball({0, 0.6f});
  int onZone = 0, onBall = 0, collisions = 0;
  auto a = zone->OnTriggerEnterAsObservable().Subscribe([&] { ++onZone; });
  auto b = ball->GetGameObject().GetComponent<Collider>()->OnTriggerEnterAsObservable().Subscribe([&] { ++onBall; });
  auto c = zone->OnCollisionEnterAsObservable().Subscribe([&] { ++collisions; });
  Frames(60);
  EXPECT_EQ(onZone, 1);
  EXPECT_EQ(onBall, 1);
  EXPECT_EQ(collisions, 0);
  EXPECT_LT(ball->Position().y, -1.0f);
  a.Dispose();
  b.Dispose();
  c.Dispose();
}

TEST_F(CollisionEvents, LayersThatDoNotCollidePassThrough) {
  BoxCollider* floor = Floor(0.0f);
  floor->GetGameObject().SetLayer(3);
  Body* ball = Ball({0, 0.6f});
  ball->GetGameObject().SetLayer(5);
  PhysicsWorld::SetLayerCollision(3, 5, false);
  int hits = 0;
  auto s = floor->OnCollisionEnterAsObservable().Subscribe([&] { ++hits; });
  Frames(60);
  EXPECT_EQ(hits, 0);
  EXPECT_LT(ball->Position().y, -1.0f);
  s.Dispose();
}

TEST_F(CollisionEvents, HandlerMayDestroyWhatItTouched) {
  BoxCollider* floor = Floor(0.0f);
  Ball({-1, 0.6f});
  Ball({1, 0.6f});
  int hits = 0;
  auto s = floor->OnCollisionEnterAsObservable().Subscribe([&](const Collision& c) {
    ++hits;
    DestroyImmediate(&c.other->GetGameObject());
  });
  Frames(60);
  EXPECT_EQ(hits, 2);
  s.Dispose();
}

TEST_F(CollisionEvents, StreamCompletesWhenTheColliderIsDestroyed) {
  BoxCollider* floor = Floor(0.0f);
  bool completed = false;
  auto s = floor->OnCollisionEnterAsObservable().Subscribe([] {}, [&] { completed = true; });
  DestroyImmediate(&floor->GetGameObject());
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace physics_test
