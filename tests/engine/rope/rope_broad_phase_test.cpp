// Ropes meet the colliders near them wherever they lie: across grid cell borders, far from the
// origin, on a ground wider than the grid keeps per collider, and a pin holding an end is still
// recognised there.
#include <vector>

#include "engine/physics/box_collider.h"
#include "rope_scene.h"

namespace rope_test {
namespace {

struct Place {
  const char* name;
  glm::vec2 at;
};

// Cells are two units: 0 and -2 are borders, the others lie far from the origin.
const Place kPlaces[] = {
    {"origin", {0.0f, 0.0f}},     {"on a cell border", {-2.0f, 2.0f}}, {"just off a border", {1.999f, -0.001f}},
    {"negative", {-37.3f, -12.1f}}, {"far", {1000.0f, -2000.0f}},       {"far negative", {-5000.0f, 3000.0f}},
};

class RopeBroadPhase : public RopeScene {
 protected:
  /// A static box with its top at y = 0 under x = 0 (both relative to at), width w.
  void Box(glm::vec2 at, float w) {
    GameObject* go = GameObject::Create("Box");
    go->GetTransform().SetPosition({at + glm::vec2(0.0f, -0.25f), 0.0f});
    go->AddComponent<BoxCollider>()->SetSize({w, 0.5f});
    go->AddComponent<RopeCollider>();
  }
  void Reset() {
    SceneManager::Shutdown();
    SceneManager::Init();
  }
};

TEST_F(RopeBroadPhase, RopeRestsOnBoxesWhereverItLies) {
  // A narrow box in a few cells, and a ground far wider than any rope (over the per-collider cap).
  for (float width : {1.0f, 400.0f}) {
    for (const Place& place : kPlaces) {
      GameObject* a = Pin(place.at + glm::vec2(-2.0f, 0.5f));
      GameObject* b = Pin(place.at + glm::vec2(2.0f, 0.5f));
      Box(place.at, width);
      RopeSettings s;
      s.slack = 0.15f;  // loose enough to drape over the top
      Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform(), s);
      Frames(120);
      EXPECT_GT(RopeYAt(*rope, place.at.x) - place.at.y, s.thickness * 0.5f * 0.7f) << place.name << ", width " << width;
      EXPECT_TRUE(AllFinite(*rope)) << place.name;
      Reset();
    }
  }
}

TEST_F(RopeBroadPhase, RopesFarApartInOneSceneEachRestOnTheirBox) {
  // Far enough apart that no one grid spans them: every rope then meets every collider.
  const glm::vec2 places[] = {{-3000.0f, -3000.0f}, {3000.0f, 3000.0f}, {0.0f, 0.0f}};
  std::vector<Rope*> ropes;
  RopeSettings s;
  s.slack = 0.15f;
  for (glm::vec2 at : places) {
    GameObject* a = Pin(at + glm::vec2(-2.0f, 0.5f));
    GameObject* b = Pin(at + glm::vec2(2.0f, 0.5f));
    Box(at, 1.0f);
    ropes.push_back(MakeRope(&a->GetTransform(), &b->GetTransform(), s));
  }
  Frames(120);
  for (size_t i = 0; i < ropes.size(); ++i)
    EXPECT_GT(RopeYAt(*ropes[i], places[i].x) - places[i].y, s.thickness * 0.5f * 0.7f) << "rope " << i;
}

TEST_F(RopeBroadPhase, BallDroppedOnARopeStaysOnItWhereverItLies) {
  for (const Place& place : kPlaces) {
    GameObject* a = Pin(place.at + glm::vec2(-2.0f, 0.0f));
    GameObject* b = Pin(place.at + glm::vec2(2.0f, 0.0f));
    Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
    Frames(60);
    Body* ball = Ball(place.at + glm::vec2(0.3f, 2.0f));
    Frames(180);
    const float below = RopeYAt(*rope, ball->GetTransform().Position().x);
    EXPECT_GT(ball->GetTransform().Position().y, below) << place.name << ": the ball went through the rope";
    EXPECT_GT(ball->GetTransform().Position().y - place.at.y, -1.5f) << place.name;
    Reset();
  }
}

TEST_F(RopeBroadPhase, PinHoldingTheStartIsIgnoredWhereverItLies) {
  for (const Place& place : kPlaces) {
    // A big pin contains the start: the rope hangs straight from its centre instead of being
    // pushed out of it.
    GameObject* pin = Pin(place.at, 0.5f);
    RopeSettings s;
    s.length = 2.0f;
    Rope* rope = MakeRope(&pin->GetTransform(), nullptr, s);
    Frames(120);
    for (auto& p : rope->PathControlPoints()) EXPECT_NEAR(p.x, place.at.x, 0.02f) << place.name;
    Reset();
  }
}

}  // namespace
}  // namespace rope_test
