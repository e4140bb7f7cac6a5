// The same inputs give the same tear frame and the same final positions, bit for bit.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeDeterminism : public RopeScene {
 protected:
  struct Outcome {
    int tearFrame = -1;
    std::vector<float> numbers;  // every particle and body coordinate at the end
  };

  /// Three ropes, a dragged handle, the character walking and the ball tearing a rope.
  Outcome Run() {
    Outcome out;
    GameObject* a = Pin({-3, 0});
    GameObject* b = Pin({1, 0});
    GameObject* c = Pin({4, 1});
    GameObject* handle = GameObject::Create("Handle");
    handle->GetTransform().SetPosition({1, 0, 0});
    std::vector<Rope*> ropes = {MakeRope(&a->GetTransform(), &b->GetTransform()),
                                MakeRope(&b->GetTransform(), &c->GetTransform()),
                                MakeRope(&c->GetTransform(), &handle->GetTransform())};
    Frames(30);
    ropes[0]->SetTearingEnabled(true);
    ropes[0]->SetTearResistanceMultiplier(400.0f);
    Body* character = Character({2.0f, 1.5f});
    Body* ball = Ball({-1.0f, 2.0f});
    for (int f = 0; f < 240; ++f) {
      handle->GetTransform().SetPosition({4.0f + 3.0f * std::sin(f * 0.1f), 1.0f - 2.0f * std::cos(f * 0.07f), 0});
      glm::vec3 n = character->Position() + glm::vec3(1.0f / 60.0f, 0, 0);
      character->SetPosition(n);
      character->MovePosition(n);
      Frame();
      if (out.tearFrame < 0 && ropes[0]->IsTorn()) out.tearFrame = f;
    }
    for (Rope* r : ropes)
      for (auto& p : r->PathControlPoints()) out.numbers.insert(out.numbers.end(), {p.x, p.y});
    for (Body* body : {character, ball}) {
      glm::vec3 p = body->Position(), v = body->Velocity();
      out.numbers.insert(out.numbers.end(), {p.x, p.y, v.x, v.y, body->Rotation()});
    }
    return out;
  }
};

TEST_F(RopeDeterminism, SameInputsSameTearFrameAndPositions) {
  Outcome first = Run();
  SceneManager::Shutdown();
  SceneManager::Init();
  // Allocate in between so that the second run's objects land at other addresses.
  std::vector<std::unique_ptr<int[]>> noise;
  for (int i = 0; i < 100; ++i) noise.emplace_back(new int[i * 7 + 1]);
  Outcome second = Run();
  ASSERT_GE(first.tearFrame, 0) << "the scenario is meant to tear a rope";
  EXPECT_EQ(first.tearFrame, second.tearFrame);
  ASSERT_EQ(first.numbers.size(), second.numbers.size());
  EXPECT_EQ(0, std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)));
}

TEST_F(RopeDeterminism, AnotherProcessOfTheSameBinaryGetsTheSameBits) {
  // The child run writes its outcome and stops; the parent compares it with its own.
  if (const char* out = std::getenv("VORN_ROPE_DETERMINISM_OUT")) {
    Outcome o = Run();
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(&o.tearFrame), sizeof o.tearFrame);
    f.write(reinterpret_cast<const char*>(o.numbers.data()),
            static_cast<std::streamsize>(o.numbers.size() * sizeof(float)));
    return;
  }
  std::string file = (std::filesystem::temp_directory_path() / ("vorn-rope-det-" + std::to_string(getpid()))).string();
  // Resolved here: inside the shell /proc/self/exe would be the shell.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The child runs this one test whatever shard of a sharded run the parent is: inherited, gtest's
  // sharding would hand the child's single test to shard 0 and an other shard's child would run none.
  std::string cmd = "unset GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS GTEST_SHARD_STATUS_FILE; "
                    "VORN_ROPE_DETERMINISM_OUT=" + file + " '" + self +
                    "' --gtest_filter=RopeDeterminism.AnotherProcessOfTheSameBinaryGetsTheSameBits > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Outcome mine = Run();
  std::ifstream f(file, std::ios::binary);
  int tearFrame = -2;
  f.read(reinterpret_cast<char*>(&tearFrame), sizeof tearFrame);
  std::vector<float> theirs(mine.numbers.size());
  f.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.size() * sizeof(float)));
  ASSERT_TRUE(f.good());
  std::filesystem::remove(file);
  EXPECT_EQ(tearFrame, mine.tearFrame);
  EXPECT_EQ(0, std::memcmp(theirs.data(), mine.numbers.data(), theirs.size() * sizeof(float)));
}

}  // namespace
}  // namespace rope_test
