// Bodies: gravity, mass at run time, impulses, per-coordinate setters, move-to and teleports.
#include <cmath>

#include "engine/core/errors.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

class BodyTest : public PhysicsScene {};

TEST_F(BodyTest, FallsUnderGravityAndTheTransformFollows) {
  Body* b = Ball({0, 10});
  Frames(60);
  // Semi-implicit Euler over 60 steps: y = 10 - g dt² n(n+1)/2.
  float expected = 10.0f - 9.81f * kFrame * kFrame * 60 * 61 / 2;
  EXPECT_NEAR(b->Position().y, expected, 1e-3f);
  EXPECT_NEAR(b->GetTransform().Position().y, expected, 1e-3f);
  EXPECT_NEAR(b->Velocity().y, -9.81f, 1e-3f);
}

TEST_F(BodyTest, GravityOffHoldsStillAndOnAgainFalls) {
  Body* b = Ball({0, 10});
  b->SetUseGravity(false);
  Frames(30);
  EXPECT_FLOAT_EQ(b->Position().y, 10.0f);
  b->SetUseGravity(true);
  Frames(1);
  EXPECT_LT(b->Position().y, 10.0f);
}

TEST_F(BodyTest, MassSetAtRunTimeDecidesTheImpulseResponse) {
  struct Case {
    float mass;
    float impulse;
    float velocity;
  };
  const Case cases[] = {{150.0f, 3.0f, 0.02f}, {0.5f, 3.0f, 6.0f}, {10.0f, 5.0f, 0.5f}};
  Body* b = Ball({0, 0});
  b->SetUseGravity(false);
  for (const Case& c : cases) {
    b->SetMass(c.mass);
    b->SetVelocity({0, 0, 0});
    b->AddImpulse({c.impulse, 0});
    EXPECT_NEAR(b->Velocity().x, c.velocity, 1e-5f) << "mass " << c.mass;
    EXPECT_FLOAT_EQ(b->Mass(), c.mass);
  }
  EXPECT_THROW(b->SetMass(0.0f), ArgumentError);
  EXPECT_THROW(b->SetMass(std::nanf("")), ArgumentError);
}

TEST_F(BodyTest, CoordinateSettersKeepTheOtherCoordinates) {
  Body* b = Ball({1, 2});
  b->GetTransform().SetPosition({1, 2, 3});
  b->SetVelocity({4, 5, 0});
  b->SetVelocityX(7);
  EXPECT_EQ(b->Velocity(), glm::vec3(7, 5, 0));
  b->SetVelocityY(-1);
  EXPECT_EQ(b->Velocity(), glm::vec3(7, -1, 0));
  b->SetPositionY(9);
  EXPECT_EQ(b->Position(), glm::vec3(1, 9, 3));
  b->SetPositionX(-2);
  EXPECT_EQ(b->Position(), glm::vec3(-2, 9, 3));
  b->SetPositionZ(-4);
  EXPECT_EQ(b->Position(), glm::vec3(-2, 9, -4));
  EXPECT_EQ(b->Velocity(), glm::vec3(7, -1, 0));
}

TEST_F(BodyTest, MovePositionArrivesWithinTheNextStep) {
  for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
    Body* b = Ball({0, 0});
    b->SetType(type);
    b->SetUseGravity(false);
    b->MovePosition({2, 1, 0});
    Frames(1);
    EXPECT_NEAR(b->Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->Position().y, 1.0f, 1e-4f);
    // A kinematic body does not keep the sweep's speed afterwards.
    EXPECT_NEAR(glm::length(b->Velocity()), 0.0f, 1e-4f);
    DestroyImmediate(&b->GetGameObject());
  }
}

TEST_F(BodyTest, KinematicMoveFartherThanASweepIsPlaced) {
  Body* b = Ball({0, 0});
  b->SetType(BodyType::Kinematic);
  b->MovePosition({30, 0, 0});
  Frames(1);
  EXPECT_NEAR(b->Position().x, 30.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicSweepPushesADynamicBody) {
  Body* pusher = Ball({0, 0}, 0.5f);
  pusher->SetType(BodyType::Kinematic);
  Body* pushed = Ball({1.2f, 0}, 0.5f);
  pushed->SetUseGravity(false);
  for (int i = 1; i <= 30; ++i) {
    pusher->MovePosition({0.05f * i, 0, 0});
    Frames(1);
  }
  EXPECT_GT(pushed->Position().x, 1.5f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsTheBody) {
  Body* b = Ball({0, 0});
  b->SetUseGravity(false);
  b->GetTransform().SetPosition({5, 6, 0});
  Frames(1);
  EXPECT_NEAR(b->Position().x, 5.0f, 1e-5f);
  EXPECT_NEAR(b->Position().y, 6.0f, 1e-5f);
}

TEST_F(BodyTest, TurningKeepsRotationsAboutOtherAxes) {
  // A character yawed to face right must keep its yaw while physics turns it about z.
  Body* b = Ball({0, 0});
  b->SetUseGravity(false);
  b->GetTransform().SetLocalEulerAngles({0, 90, 0});
  b->SetAngularDamping(0.0f);
  b->SetAngularVelocity(90);
  Frames(60);
  EXPECT_NEAR(b->Rotation(), 90.0f, 1.0f);
  glm::vec3 forward = b->GetTransform().Forward();
  EXPECT_NEAR(forward.z, 0.0f, 1e-3f);  // the yaw still points forward into the plane
  glm::vec3 up = b->GetTransform().Up();
  EXPECT_NEAR(up.x, -1.0f, 0.03f);
}

TEST_F(BodyTest, StaticCollidersFollowTheirObjectWhenMoved) {
  BoxCollider* floor = Floor(0.0f);
  floor->GetTransform().SetPosition({0, -10.5f, 0});
  Body* b = Ball({0, 0.3f});
  Frames(30);
  // The floor moved away before the first step: nothing holds the ball up.
  EXPECT_LT(b->Position().y, -0.5f);
}

}  // namespace
}  // namespace physics_test
