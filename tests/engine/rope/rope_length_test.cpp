// Rest length, resolution and path points: what the game reads from a rope.
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeLength : public RopeScene {};

TEST_F(RopeLength, RestLengthFollowsTheEndsDistance) {
  struct Case {
    float distance;
    float rest;  // with the default slack of 3 % and shortest length 0.1
  };
  const Case cases[] = {{0.0f, 0.1f}, {0.05f, 0.1f}, {0.5f, 0.515f}, {4.3f, 4.429f}, {9.0f, 9.27f}};
  GameObject* pin = Pin({0, 0});
  GameObject* handle = GameObject::Create("Handle");
  Rope* rope = MakeRope(&pin->GetTransform(), &handle->GetTransform());
  for (const Case& c : cases) {
    handle->GetTransform().SetPosition({c.distance, 0, 0});
    Frames(2);
    EXPECT_NEAR(rope->RestLength(), c.rest, 1e-4f) << "distance " << c.distance;
    // Every segment rests at the spacing but the last, which is 0.5 to 1.5 spacings.
    auto& s = rope->Settings();
    float full = (rope->ParticleCount() - 2) * s.spacing;
    float last = rope->RestLength() - full;
    if (rope->ParticleCount() > 2) {
      EXPECT_GE(last, 0.5f * s.spacing - 1e-5f) << "distance " << c.distance;
      EXPECT_LE(last, 1.5f * s.spacing + 1e-5f) << "distance " << c.distance;
    }
    auto points = rope->PathControlPoints();
    ASSERT_EQ(static_cast<int>(points.size()), rope->ParticleCount());
    EXPECT_EQ(glm::vec2(points.front()), glm::vec2(0, 0));
    EXPECT_EQ(glm::vec2(points.back()), glm::vec2(c.distance, 0));
  }
}

TEST_F(RopeLength, SpacingSetsParticlesPerUnit) {
  for (float spacing : {0.1f, 0.2f, 0.4f}) {
    GameObject* a = Pin({-2, 0});
    GameObject* b = Pin({2, 0});
    RopeSettings s;
    s.spacing = spacing;
    Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform(), s);
    Frame();
    int expected = static_cast<int>(std::round(4.12f / spacing)) + 1;
    EXPECT_NEAR(rope->ParticleCount(), expected, 1) << "spacing " << spacing;
  }
}

TEST_F(RopeLength, RestLengthSetByHandStaysWhateverTheEndsDo) {
  GameObject* pin = Pin({0, 0});
  GameObject* handle = GameObject::Create("Handle");
  handle->GetTransform().SetPosition({2, 0, 0});
  Rope* rope = MakeRope(&pin->GetTransform(), &handle->GetTransform());
  Frame();
  rope->SetRestLength(3.0f);
  EXPECT_FALSE(rope->HasAutoLength());
  Frame();
  handle->GetTransform().SetPosition({1, 0, 0});
  Frames(5);
  EXPECT_NEAR(rope->RestLength(), 3.0f, 1e-4f);
}

TEST_F(RopeLength, OneEndHangsItsTemplateLength) {
  GameObject* pin = Pin({0, 0});
  RopeSettings s;
  s.length = 2.0f;
  Rope* rope = MakeRope(&pin->GetTransform(), nullptr, s);
  Frames(120);
  EXPECT_NEAR(rope->RestLength(), 2.0f, 1e-4f);
  glm::vec3 bottom = rope->PathControlPoints().back();
  EXPECT_NEAR(bottom.x, 0.0f, 0.05f);
  EXPECT_NEAR(bottom.y, -2.0f, 0.05f);
}

}  // namespace
}  // namespace rope_test
