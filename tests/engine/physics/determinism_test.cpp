// Stepping is deterministic: the same scene stepped twice ends in the same bits.
#include <cstring>
#include <memory>

#include "physics_scene.h"

namespace physics_test {
namespace {

class Determinism : public PhysicsScene {
 protected:
  std::vector<float> Run() {
    Floor(0.0f);
    std::vector<Body*> bodies;
    for (int i = 0; i < 12; ++i) {
      Body* b = Ball({(i % 4) * 0.45f - 0.7f, 0.5f + (i / 4) * 0.55f + i * 0.01f}, 0.2f, 1.0f + i * 0.3f);
      bodies.push_back(b);
    }
    bodies[3]->AddImpulse({2.0f, 0.0f});
    Frames(180);
    std::vector<float> out;
    for (Body* b : bodies) {
      glm::vec3 p = b->Position();
      out.insert(out.end(), {p.x, p.y, b->Rotation()});
    }
    return out;
  }
};

TEST_F(Determinism, SameSceneSameBits) {
  std::vector<float> first = Run();
  SceneManager::Shutdown();
  SceneManager::Init();
  std::vector<std::unique_ptr<char[]>> noise;
  for (int i = 0; i < 50; ++i) noise.emplace_back(new char[i * 13 + 1]);
  std::vector<float> second = Run();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

}  // namespace
}  // namespace physics_test
