// A rope between two pins carries the 0.5-mass character: it keeps its length and holds it up.
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeLoad : public RopeScene {};

TEST_F(RopeLoad, CharacterAtMidSpanKeepsLengthWithinTwoPercent) {
  GameObject* a = Pin({-2, 0});
  GameObject* b = Pin({2, 0});
  Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
  Frames(60);
  Body* character = Character({0, 0.6f});
  float worstGap = 1e9f;
  for (int f = 0; f < 180; ++f) {
    Frame();
    glm::vec3 p = character->Position();
    // Capsule bottom (half height 0.4) against the rope's centre line under it.
    worstGap = std::min(worstGap, (p.y - 0.4f) - RopeYAt(*rope, p.x));
  }
  float stretch = Stretch(*rope);
  RecordProperty("stretch_percent", std::to_string(stretch * 100));
  RecordProperty("worst_gap", std::to_string(worstGap));
  EXPECT_LT(std::abs(stretch), 0.02f);
  // Resting on the rope's surface: the gap is the rope's radius, never much less.
  EXPECT_GT(worstGap, 0.0f);
  EXPECT_NEAR(character->Position().x, 0.0f, 0.2f);
  EXPECT_GT(rope->MaxTension(), 0.5f * 9.81f);
}

TEST_F(RopeLoad, CharacterWalksAcrossWithoutFallingThrough) {
  GameObject* a = Pin({-2, 0});
  GameObject* b = Pin({2, 0});
  Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
  Frames(60);
  Body* character = Character({-1.4f, 0.5f});
  Frames(30);
  // As the game walks it: position and move-to set every frame, 1 unit per second.
  float lowestGap = 1e9f;
  while (character->Position().x < 1.4f) {
    glm::vec3 n = character->Position() + glm::vec3(1.0f / 60.0f, 0, 0);
    character->SetPosition(n);
    character->MovePosition(n);
    Frame();
    glm::vec3 p = character->Position();
    lowestGap = std::min(lowestGap, (p.y - 0.4f) - RopeYAt(*rope, p.x));
    ASSERT_GT(p.y, -2.0f) << "fell off at x = " << p.x;
  }
  EXPECT_GT(lowestGap, -0.02f);
  EXPECT_LT(std::abs(Stretch(*rope)), 0.02f);
}

}  // namespace
}  // namespace rope_test
