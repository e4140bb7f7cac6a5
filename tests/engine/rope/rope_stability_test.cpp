// A minute of six ropes with the character and the ball: nothing explodes, no energy appears.
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeStability : public RopeScene {};

struct Tracked {
  Rope* rope;
  std::vector<glm::vec3> last;
};

TEST_F(RopeStability, SixRopesCharacterAndBallStayBoundedForSixtySeconds) {
  std::vector<Tracked> ropes;
  // Two rows of three, of different spans; one crossing pair shares a pin.
  const glm::vec2 ends[6][2] = {{{-7, 2}, {-3, 2}},   {{-2, 2.5f}, {2, 1.5f}}, {{3, 2}, {7, 2}},
                                {{-7, -1}, {-1, -1}}, {{-1, -1}, {5, -2}},     {{-4, -4}, {4, -4}}};
  for (auto& e : ends) {
    GameObject* a = Pin(e[0]);
    GameObject* b = Pin(e[1]);
    ropes.push_back({MakeRope(&a->GetTransform(), &b->GetTransform()), {}});
  }
  Frames(30);
  Body* character = Character({0, 3.0f});
  Body* ball = Ball({2.0f, 1.0f});
  for (auto& t : ropes) t.last = t.rope->PathControlPoints();

  const float g = 9.81f;
  auto energy = [&](bool kineticOnly) {
    double e = 0.0;
    for (auto& t : ropes) {
      auto now = t.rope->PathControlPoints();
      float m = t.rope->Settings().massPerUnit * t.rope->Settings().spacing;
      for (size_t i = 0; i < now.size() && i < t.last.size(); ++i) {
        glm::vec3 v = (now[i] - t.last[i]) * 60.0f;
        e += 0.5 * m * glm::dot(v, v) + (kineticOnly ? 0.0 : m * g * now[i].y);
      }
    }
    for (Body* b : {character, ball}) {
      glm::vec3 v = b->Velocity();
      float w = glm::radians(b->AngularVelocity());
      float inertia = b->InverseInertia() > 0.0f ? 1.0f / b->InverseInertia() : 0.0f;
      e += 0.5 * b->Mass() * glm::dot(v, v) + 0.5 * inertia * w * w +
           (kineticOnly ? 0.0 : b->Mass() * g * b->Position().y);
    }
    return e;
  };
  // The loads are let go at rest; the first frames give the ropes' own motion a velocity.
  double start = -1e30, highest = -1e30, kinetic = 0.0;
  for (int f = 0; f < 60 * 60; ++f) {
    Frame();
    for (auto& t : ropes) {
      ASSERT_TRUE(AllFinite(*t.rope)) << "frame " << f;
      for (auto& p : t.rope->PathControlPoints()) ASSERT_LT(glm::length(glm::vec2(p)), 60.0f) << "frame " << f;
    }
    double e = energy(false);
    if (f < 5)
      start = std::max(start, e);
    else
      highest = std::max(highest, e);
    kinetic = energy(true);
    for (auto& t : ropes) t.last = t.rope->PathControlPoints();
  }
  RecordProperty("energy_start", std::to_string(start));
  RecordProperty("energy_highest_after", std::to_string(highest));
  RecordProperty("kinetic_end", std::to_string(kinetic));
  // Total energy only falls (give or take a joule of rounding in a total of hundreds), and a
  // minute later everything has come to rest.
  EXPECT_LE(highest, start + 1.0);
  EXPECT_LT(kinetic, 0.05);
  EXPECT_LT(glm::length(character->Velocity()), 0.05f);
}

}  // namespace
}  // namespace rope_test
