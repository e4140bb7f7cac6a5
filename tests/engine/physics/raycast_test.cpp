// The camera ray: a point query where it meets the plane, within its length; rays in the plane.
#include "physics_scene.h"

namespace physics_test {
namespace {

class Raycast : public PhysicsScene {
 protected:
  Collider* Pin(glm::vec2 at, const std::string& tag = "Pin") {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->GetTransform().SetPosition({at, 0});
    auto* c = go->AddComponent<CircleCollider>();
    c->SetRadius(0.3f);
    return c;
  }
};

TEST_F(Raycast, CameraRayHitsWhatLiesUnderTheScreenPoint) {
  Collider* pin = Pin({2, 1});
  struct Case {
    glm::vec3 origin, direction;
    float length;
    Collider* expected;
  };
  const Case cases[] = {
      {{2, 1, -10}, {0, 0, 1}, 100, pin},         // straight down the camera's axis
      {{2.25f, 1, -10}, {0, 0, 1}, 100, pin},     // near the edge
      {{2.4f, 1, -10}, {0, 0, 1}, 100, nullptr},  // beside it
      {{2, 1, -10}, {0, 0, 1}, 9.9f, nullptr},    // too short to reach the plane
      {{2, 1, -10}, {0, 0, -1}, 100, nullptr},    // looking away
      {{0, 1, -10}, {0.2f, 0, 1}, 100, pin},      // slanted: meets the plane at x = 2
  };
  for (const Case& c : cases) {
    auto hit = PhysicsWorld::Raycast(c.origin, c.direction, c.length);
    EXPECT_EQ(hit ? hit->collider : nullptr, c.expected) << c.origin.x << " len " << c.length;
    if (hit) {
      EXPECT_NEAR(hit->point.z, 0.0f, 1e-6f);
    }
  }
}

TEST_F(Raycast, OverlapsGoToTheOldestAndMasksFilter) {
  Collider* first = Pin({0, 0}, "First");
  Collider* second = Pin({0.1f, 0}, "Second");
  second->GetGameObject().SetLayer(2);
  auto hit = PhysicsWorld::Raycast({0.05f, 0, -10}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, first);
  hit = PhysicsWorld::Raycast({0.05f, 0, -10}, {0, 0, 1}, 100, 1u << 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, second);
  first->SetTrigger(true);
  hit = PhysicsWorld::Raycast({0.05f, 0, -10}, {0, 0, 1}, 100, PhysicsWorld::kAllLayers, /*hitTriggers=*/false);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, second);
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0.05f, 0}).size(), 2u);
}

TEST_F(Raycast, RayInThePlaneFindsTheNearest) {
  Pin({3, 0});
  Collider* near = Pin({1.5f, 0});
  auto hit = PhysicsWorld::Raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_NEAR(hit->distance, 1.2f, 1e-3f);
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 0, 0}, {1, 0, 0}, 1.0f));
}

TEST_F(Raycast, ObjectMovedByCodeIsFoundWhereItIsNow) {
  Collider* pin = Pin({0, 0});
  pin->GetTransform().SetPosition({5, 5, 0});
  auto hit = PhysicsWorld::Raycast({5, 5, -10}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, pin);
}

}  // namespace
}  // namespace physics_test
