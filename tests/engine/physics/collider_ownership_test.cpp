// Which body a collider belongs to when bodies go away or the collider moves.
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

class ColliderOwnershipTest : public PhysicsScene {};

TEST_F(ColliderOwnershipTest, RemovingAnInnerBodyHandsItsCollidersToTheOuterBody) {
  // Regression: the collider became a standalone static one.
  GameObject* outer = GameObject::Create("Outer");
  Body* ob = outer->AddComponent<Body>();
  GameObject* inner = GameObject::Create("Inner", &outer->transform());
  inner->transform().SetLocalPosition({1, 0, 0});
  auto* c = inner->AddComponent<BoxCollider>();
  Body* ib = inner->AddComponent<Body>();
  ASSERT_EQ(c->attachedBody(), ib);
  Destroy(ib);
  SceneManager::ProcessEndOfFrame();
  EXPECT_EQ(c->attachedBody(), ob);
}

TEST_F(ColliderOwnershipTest, AReparentedColliderFollowsItsNewBody) {
  // Regression: it stayed on the old body (and went dead when that one was destroyed).
  Body* a = Ball({-3, 0});
  Body* b = Ball({3, 0});
  GameObject* child = GameObject::Create("Child", &a->transform());
  auto* c = child->AddComponent<BoxCollider>();
  ASSERT_EQ(c->attachedBody(), a);
  child->transform().SetParent(&b->transform(), true);
  Frames(1);
  EXPECT_EQ(c->attachedBody(), b);
  Destroy(&a->gameObject());
  Frames(1);
  EXPECT_EQ(c->attachedBody(), b);
}

}  // namespace
}  // namespace physics_test
