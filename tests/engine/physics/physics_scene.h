// Shared set-up of the physics tests: a fresh scene and a few ready-made bodies.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_registration.h"
#include "engine/physics/physics_world.h"

namespace physics_test {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Init();
    RegisterPhysicsComponents();
    PhysicsWorld::SetGravity({0.0f, -9.81f});
    savedSubsteps_ = PhysicsWorld::Substeps();
  }
  void TearDown() override {
    SceneManager::Shutdown();
    PhysicsWorld::SetSubsteps(savedSubsteps_);
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) PhysicsWorld::SetLayerCollision(a, b, true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) PhysicsWorld::Step(kFrame);
  }
  Body* Ball(glm::vec2 at, float radius = 0.25f, float mass = 1.0f) {
    GameObject* go = GameObject::Create("Ball");
    go->GetTransform().SetPosition({at, 0});
    go->AddComponent<CircleCollider>()->SetRadius(radius);
    Body* b = go->AddComponent<Body>();
    b->SetMass(mass);
    return b;
  }
  BoxCollider* Floor(float y = 0.0f) {
    GameObject* go = GameObject::Create("Floor");
    go->GetTransform().SetPosition({0, y - 0.5f, 0});
    auto* c = go->AddComponent<BoxCollider>();
    c->SetSize({20, 1});
    return c;
  }

 private:
  int savedSubsteps_ = 1;
};

}  // namespace physics_test
