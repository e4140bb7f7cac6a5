// Cost of one headless frame (its fixed step: physics and ropes) with loaded 9-unit ropes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/body.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_collider.h"
#include "engine/rope/rope_registration.h"
#include "engine/rope/rope_world.h"

namespace {

using namespace engine;

GameObject* Pin(glm::vec2 at) {
  GameObject* go = GameObject::Create("Pin");
  go->GetTransform().SetPosition({at, 0.0f});
  go->AddComponent<CircleCollider>()->SetRadius(0.15f);
  go->AddComponent<RopeCollider>();
  return go;
}

void Load(glm::vec2 at, bool ball) {
  GameObject* go = GameObject::Create(ball ? "Ball" : "Character");
  go->GetTransform().SetPosition({at, 0.0f});
  Body* body = nullptr;
  if (ball) {
    go->AddComponent<CircleCollider>()->SetRadius(0.35f);
    body = go->AddComponent<Body>();
    body->SetMass(10.0f);
  } else {
    go->AddComponent<CapsuleCollider>()->SetSize({0.4f, 0.8f});
    body = go->AddComponent<Body>();
    body->SetMass(0.5f);
    body->SetFixedRotation(true);
  }
  go->AddComponent<RopeCollider>();
}

/// ropes ropes of rest length 9 one above the other; each carries a character and a ball when
/// loaded, else only the lowest rope carries them.
void Build(int ropes, bool everyRopeLoaded, int* particles) {
  const float span = 9.0f / 1.03f;  // the default slack makes the rest length 9
  std::vector<Rope*> made;
  for (int i = 0; i < ropes; ++i) {
    float y = 2.5f * static_cast<float>(i);
    GameObject* a = Pin({-span / 2, y});
    GameObject* b = Pin({span / 2, y});
    GameObject* go = GameObject::Create("Rope");
    Rope* rope = go->AddComponent<Rope>();
    auto* s = go->AddComponent<RopeAttachment>();
    s->SetEnd(RopeEnd::Start);
    s->SetTarget(&a->GetTransform());
    auto* e = go->AddComponent<RopeAttachment>();
    e->SetEnd(RopeEnd::End);
    e->SetTarget(&b->GetTransform());
    made.push_back(rope);
    if (everyRopeLoaded || i == 0) {
      Load({-1.5f, y + 0.6f}, false);
      Load({1.5f, y + 0.6f}, true);
    }
  }
  // Settle: the loads land and the ropes stop swinging before we time anything.
  for (int f = 0; f < 180; ++f) PhysicsWorld::Step(1.0f / 60.0f);
  *particles = 0;
  for (Rope* r : made) *particles += r->ParticleCount();
}

/// Sum of every rope's particle coordinates: equal sums before and after a change to the solver
/// say that it moves the ropes the same way.
double PositionSum() {
  double sum = 0.0;
  for (Rope* r : RopeWorld::Ropes())
    for (glm::vec3 p : r->PathControlPoints()) sum += static_cast<double>(p.x) + static_cast<double>(p.y);
  return sum;
}

void BM_Frame(benchmark::State& state) {
  SceneManager::Init();
  RegisterRopeComponents();
  int particles = 0;
  Build(static_cast<int>(state.range(0)), state.range(1) != 0, &particles);
  state.counters["settled_sum"] = PositionSum();
  for (auto _ : state) PhysicsWorld::Step(1.0f / 60.0f);
  state.counters["particles"] = particles;
  state.counters["ns_per_particle"] = benchmark::Counter(
      static_cast<double>(particles), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  SceneManager::Shutdown();
}

// Arguments: ropes, whether every rope carries a character and a ball (else only one does).
BENCHMARK(BM_Frame)
    ->ArgNames({"ropes", "allLoaded"})
    ->Args({1, 1})
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({40, 1})
    ->Args({50, 1})
    ->Unit(benchmark::kMicrosecond);

/// Six loaded ropes that can tear (too strong to): the frame with the tear window read every step,
/// against BM_Frame/ropes:6/allLoaded:1 (the window is kept either way).
void BM_SixLoadedTearableRopes(benchmark::State& state) {
  SceneManager::Init();
  RegisterRopeComponents();
  int particles = 0;
  Build(6, true, &particles);
  for (Rope* rope : RopeWorld::Ropes()) {
    rope->SetTearingEnabled(true);
    rope->SetTearResistanceMultiplier(1e9f);
  }
  for (auto _ : state) PhysicsWorld::Step(1.0f / 60.0f);
  state.counters["particles"] = particles;
  SceneManager::Shutdown();
}

BENCHMARK(BM_SixLoadedTearableRopes)->Unit(benchmark::kMicrosecond);

/// Six loaded ropes at other substep and pass counts: what the chosen 8 x 3 costs against them.
void BM_SixLoadedRopesBySolverSettings(benchmark::State& state) {
  SceneManager::Init();
  RegisterRopeComponents();
  const int substeps = RopeWorld::Substeps(), iterations = RopeWorld::Iterations();
  RopeWorld::SetSubsteps(static_cast<int>(state.range(0)));
  RopeWorld::SetIterations(static_cast<int>(state.range(1)));
  int particles = 0;
  Build(6, true, &particles);
  for (auto _ : state) PhysicsWorld::Step(1.0f / 60.0f);
  SceneManager::Shutdown();
  RopeWorld::SetSubsteps(substeps);
  RopeWorld::SetIterations(iterations);
}

BENCHMARK(BM_SixLoadedRopesBySolverSettings)
    ->ArgNames({"substeps", "passes"})
    ->Args({4, 3})
    ->Args({8, 2})
    ->Args({8, 3})
    ->Args({8, 4})
    ->Args({16, 3})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
