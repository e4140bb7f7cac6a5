// Ropes against colliders: every shape holds a rope up, the rope collider switch works, and the
// pin a rope hangs on does not fight it.
#include "engine/physics/box_collider.h"
#include "engine/physics/polygon_collider.h"
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeCollision : public RopeScene {
 protected:
  /// A static shape with its top at y = 0 under x = 0, registered with ropes.
  GameObject* Obstacle(const std::string& kind) {
    GameObject* go = GameObject::Create(kind);
    if (kind == "box") {
      go->GetTransform().SetPosition({0, -0.25f, 0});
      go->AddComponent<BoxCollider>()->SetSize({1.0f, 0.5f});
    } else if (kind == "circle") {
      go->GetTransform().SetPosition({0, -0.4f, 0});
      go->AddComponent<CircleCollider>()->SetRadius(0.4f);
    } else if (kind == "capsule") {
      go->GetTransform().SetPosition({0, -0.5f, 0});
      go->AddComponent<CapsuleCollider>()->SetSize({0.4f, 1.0f});
    } else {
      go->AddComponent<PolygonCollider>()->SetPoints({{-0.6f, -0.5f}, {0.6f, -0.5f}, {0.0f, 0.0f}});
    }
    go->AddComponent<RopeCollider>();
    return go;
  }
};

TEST_F(RopeCollision, EveryShapeHoldsTheRopeUp) {
  for (std::string kind : {"box", "circle", "capsule", "polygon"}) {
    GameObject* a = Pin({-2, 0.5f});
    GameObject* b = Pin({2, 0.5f});
    GameObject* obstacle = Obstacle(kind);
    RopeSettings s;
    s.slack = 0.15f;  // loose enough to drape over the top
    Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform(), s);
    Frames(120);
    float r = s.thickness * 0.5f;
    EXPECT_GT(RopeYAt(*rope, 0.0f), r * 0.7f) << kind;

    // Switched off, the rope sags through it.
    obstacle->GetComponent<RopeCollider>()->SetEnabled(false);
    Frames(120);
    EXPECT_LT(RopeYAt(*rope, 0.0f), -0.3f) << kind;
    SceneManager::Shutdown();
    SceneManager::Init();
  }
}

TEST_F(RopeCollision, PinHoldingTheEndDoesNotPushTheRope) {
  // A big pin contains the rope's start: the rope hangs straight from the pin's centre.
  GameObject* pin = Pin({0, 0}, 0.5f);
  RopeSettings s;
  s.length = 2.0f;
  Rope* rope = MakeRope(&pin->GetTransform(), nullptr, s);
  Frames(120);
  for (auto& p : rope->PathControlPoints()) EXPECT_NEAR(p.x, 0.0f, 0.02f);
  EXPECT_NEAR(rope->PathControlPoints().back().y, -2.0f, 0.05f);
}

TEST_F(RopeCollision, DynamicBodyRestsOnRopeAndFeelsIt) {
  GameObject* a = Pin({-2, 0});
  GameObject* b = Pin({2, 0});
  Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
  Frames(60);
  GameObject* go = GameObject::Create("Crate");
  go->GetTransform().SetPosition({0.5f, 1.0f, 0});
  go->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f});
  Body* crate = go->AddComponent<Body>();
  crate->SetMass(2.0f);
  go->AddComponent<RopeCollider>();
  Frames(240);
  EXPECT_LT(glm::length(crate->Velocity()), 0.05f);
  EXPECT_GT(crate->Position().y - 0.2f, RopeYAt(*rope, crate->Position().x));
  // The rope took the crate's weight: more tension than its own weight alone gives.
  EXPECT_GT(rope->MaxTension(), 2.0f * 9.81f);
}

}  // namespace
}  // namespace rope_test
