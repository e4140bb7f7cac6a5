// Transform maths: world and local poses through a hierarchy.
#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

class TransformTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness h;
};

TEST_F(TransformTest, ChildPoseFollowsParentRotationAndScale) {
  Transform& p = GameObject::Create("P")->GetTransform();
  Transform& c = GameObject::Create("C", &p)->GetTransform();
  p.SetPosition({1, 0, 0});
  p.SetEulerAngles({0, 0, 90});
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({1, 0, 0});
  ExpectNear(c.Position(), {1, 2, 0});
  ExpectNear(p.InverseTransformPoint(c.Position()), {1, 0, 0});
  c.SetPosition({0, 0, 0});
  ExpectNear(c.LocalPosition(), {0, 0.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
  Transform& a = GameObject::Create("A")->GetTransform();
  Transform& b = GameObject::Create("B")->GetTransform();
  Transform& c = GameObject::Create("C")->GetTransform();
  a.SetPosition({5, 0, 0});
  c.SetPosition({1, 1, 0});
  c.SetParent(&a, true);
  ExpectNear(c.Position(), {1, 1, 0});
  c.SetParent(&b, false);
  ExpectNear(c.Position(), {-4, 1, 0});
  EXPECT_EQ(b.ChildCount(), 1);
  EXPECT_EQ(a.ChildCount(), 0);
  EXPECT_THROW(b.SetParent(&c), ArgumentError);
  EXPECT_THROW(b.GetChild(3), IndexOutOfRangeError);
  EXPECT_EQ(b.Find("C"), &c);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  for (glm::vec3 e : {glm::vec3(0, 0, 45), glm::vec3(30, 0, 0), glm::vec3(10, 20, 30), glm::vec3(0, 180, 0)}) {
    glm::quat q = QuatFromEuler(e);
    glm::quat back = QuatFromEuler(EulerFromQuat(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = GameObject::Create("Cam")->GetTransform();
  t.SetPosition({0, 0, -10});
  t.LookAt({0, 0, 0});
  ExpectNear(t.Forward(), {0, 0, 1});
  t.LookAt({10, 0, -10});
  ExpectNear(t.Forward(), {1, 0, 0});
}

}  // namespace
