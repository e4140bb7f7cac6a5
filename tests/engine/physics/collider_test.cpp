// Collider shapes: what each covers, how scale and offset apply, and values that are refused.
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/template.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/polygon_collider.h"
#include "physics_scene.h"
#include "tests/support/log_capture.h"
#include <nlohmann/json.hpp>

namespace physics_test {
namespace {

class ColliderTest : public PhysicsScene {};

TEST_F(ColliderTest, ShapesCoverWhatTheySay) {
  struct Probe {
    glm::vec2 point;
    bool inside;
  };
  GameObject* box = GameObject::Create("Box");
  box->GetTransform().SetPosition({10, 0, 0});
  auto* b = box->AddComponent<BoxCollider>();
  b->SetSize({2, 1});
  b->SetOffset({0, 1});
  GameObject* circle = GameObject::Create("Circle");
  circle->GetTransform().SetPosition({20, 0, 0});
  circle->GetTransform().SetLocalScale({2, 2, 1});
  circle->AddComponent<CircleCollider>()->SetRadius(0.5f);
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->GetTransform().SetPosition({30, 0, 0});
  auto* c = capsule->AddComponent<CapsuleCollider>();
  c->SetSize({1, 3});
  GameObject* poly = GameObject::Create("Polygon");
  poly->GetTransform().SetPosition({40, 0, 0});
  poly->GetTransform().SetLocalEulerAngles({0, 0, 90});
  poly->AddComponent<PolygonCollider>()->SetPoints({{0, 0}, {2, 0}, {0, 1}});

  const std::pair<Collider*, std::vector<Probe>> cases[] = {
      {b, {{{10.9f, 1.4f}, true}, {{10.9f, 0.4f}, false}, {{11.1f, 1.0f}, false}}},
      {circle->GetComponent<Collider>(), {{{20.9f, 0}, true}, {{21.1f, 0}, false}}},
      // Round ends: the box corner of the capsule's outline is outside.
      {c, {{{30, 1.45f}, true}, {{30.45f, 1.45f}, false}, {{30.45f, 0}, true}}},
      // Turned 90 degrees: the long leg now points up.
      {poly->GetComponent<Collider>(), {{{39.8f, 1.5f}, true}, {{41.5f, 0.2f}, false}}},
  };
  for (auto& [collider, probes] : cases)
    for (const Probe& p : probes)
      EXPECT_EQ(collider->OverlapPoint(p.point), p.inside)
          << collider->GetGameObject().Name() << " at " << p.point.x << ", " << p.point.y;
}

TEST_F(ColliderTest, ImpossibleValuesAreRefusedNamingTheField) {
  struct Bad {
    const char* type;
    const char* field;
    nlohmann::json value;
  };
  const Bad cases[] = {
      {"BoxCollider", "size", nlohmann::json::array({0, 1})},
      {"CircleCollider", "radius", -1},
      {"CapsuleCollider", "direction", "sideways"},
      {"PolygonCollider", "points", nlohmann::json::array({{0, 0}, {1, 0}, {1, 1}, {0.9, 0.2}})},
      {"PolygonCollider", "points", nlohmann::json::array({{0, 0}, {1, 1}})},
      {"Body", "mass", 0},
      {"Body", "type", "floating"},
      {"CircleCollider", "friction", -0.1},
      // Regression: sizes and points far beyond any stage aborted inside the physics library.
      {"BoxCollider", "size", nlohmann::json::array({1e24, 1})},
      {"CircleCollider", "radius", 1e39},
      {"BoxCollider", "offset", nlohmann::json::array({0, 1e30})},
      {"PolygonCollider", "points", nlohmann::json::array({{0, 0}, {1e30, 0}, {1e30, 1e30}})},
  };
  for (const Bad& c : cases) {
    testing_support::LogCapture log;
    nlohmann::json root = {{"name", "Thing"}, {"components", {{{"type", c.type}, {"fields", {{c.field, c.value}}}}}}};
    GameObject* go = Instantiate(*Template::FromJson(root, "thing.json"));
    EXPECT_EQ(go, nullptr) << c.type << "." << c.field;
    EXPECT_TRUE(log.Contains(std::string("'") + c.field + "'", LogLevel::Error)) << c.type << "." << c.field;
  }
  GameObject* go = GameObject::Create("Box");
  auto* box = go->AddComponent<BoxCollider>();
  try {
    box->SetSize({1, -1});
    FAIL() << "a negative size was accepted";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "size");
  }
}

// Each value in range, nested scales still reach far: the collider is left out, the library never
// sees the shape, and a body that far is kept at the edge of the world.
TEST_F(ColliderTest, AShapeBeyondTheWorldsReachIsLeftOutWithAnError) {
  testing_support::LogCapture log;
  GameObject* outer = GameObject::Create("Outer");
  outer->GetTransform().SetLocalScale({1000, 1000, 1});
  GameObject* middle = GameObject::Create("Middle", &outer->GetTransform());
  middle->GetTransform().SetLocalScale({1000, 1000, 1});
  GameObject* wall = GameObject::Create("Wall", &middle->GetTransform());
  wall->AddComponent<BoxCollider>()->SetSize({100, 100});
  EXPECT_TRUE(log.Contains("Collider on 'Wall': its shape reaches beyond", LogLevel::Error));
  GameObject* far = GameObject::Create("Far", &middle->GetTransform());
  far->GetTransform().SetLocalPosition({100, 0, 0});
  far->AddComponent<Body>();
  EXPECT_TRUE(log.Contains("Body on 'Far': its position is beyond", LogLevel::Error));
  Frames(2);
}

TEST_F(ColliderTest, ColliderAddedBeforeItsBodyMovesWithIt) {
  // Code often adds the shape first: the body must adopt it rather than leave it static.
  Floor(0.0f);
  GameObject* go = GameObject::Create("Crate");
  go->GetTransform().SetPosition({0, 3, 0});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({0.5f, 0.5f});
  Body* body = go->AddComponent<Body>();
  EXPECT_EQ(box->AttachedBody(), body);
  Frames(120);
  EXPECT_NEAR(body->Position().y, 0.25f, 0.02f);
  EXPECT_TRUE(box->OverlapPoint({0, 0.25f}));
}

}  // namespace
}  // namespace physics_test
