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
  GameObject* inner = GameObject::Create("Inner", &outer->GetTransform());
  inner->GetTransform().SetLocalPosition({1, 0, 0});
  auto* c = inner->AddComponent<BoxCollider>();
  Body* ib = inner->AddComponent<Body>();
  ASSERT_EQ(c->AttachedBody(), ib);
  Destroy(ib);
  SceneManager::ProcessEndOfFrame();
  EXPECT_EQ(c->AttachedBody(), ob);
}

TEST_F(ColliderOwnershipTest, AReparentedColliderFollowsItsNewBody) {
  // Regression: it stayed on the old body (and went dead when that one was destroyed).
  Body* a = Ball({-3, 0});
  Body* b = Ball({3, 0});
  GameObject* child = GameObject::Create("Child", &a->GetTransform());
  auto* c = child->AddComponent<BoxCollider>();
  ASSERT_EQ(c->AttachedBody(), a);
  child->GetTransform().SetParent(&b->GetTransform(), true);
  Frames(1);
  EXPECT_EQ(c->AttachedBody(), b);
  Destroy(&a->GetGameObject());
  Frames(1);
  EXPECT_EQ(c->AttachedBody(), b);
}

}  // namespace
}  // namespace physics_test
