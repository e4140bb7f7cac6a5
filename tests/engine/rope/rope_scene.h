// Shared set-up of the rope tests: a fresh scene, pins, ropes, a character and a ball.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/physics/body.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_collider.h"
#include "engine/rope/rope_registration.h"
#include "engine/rope/rope_world.h"

namespace rope_test {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

class RopeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Init();
    Time::Reset();
    RegisterRopeComponents();
    PhysicsWorld::SetGravity({0.0f, -9.81f});
  }
  void TearDown() override { SceneManager::Shutdown(); }

  /// One headless frame: exactly one fixed step.
  void Frame() { PhysicsWorld::Step(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  /// A round static pin that ropes collide with.
  GameObject* Pin(glm::vec2 at, float radius = 0.15f) {
    GameObject* go = GameObject::Create("Pin");
    go->GetTransform().SetPosition({at, 0.0f});
    go->AddComponent<CircleCollider>()->SetRadius(radius);
    go->AddComponent<RopeCollider>();
    return go;
  }

  /// A rope tied from start to end (either may be null).
  Rope* MakeRope(Transform* start, Transform* end, const RopeSettings& settings = {}) {
    GameObject* go = GameObject::Create("Rope");
    Rope* rope = go->AddComponent<Rope>();
    rope->SetSettings(settings);
    auto* a = go->AddComponent<RopeAttachment>();
    a->SetEnd(RopeEnd::Start);
    a->SetTarget(start);
    auto* b = go->AddComponent<RopeAttachment>();
    b->SetEnd(RopeEnd::End);
    b->SetTarget(end);
    return rope;
  }

  /// The game's character: a 0.5-mass upright capsule that does not turn.
  Body* Character(glm::vec2 at, float mass = 0.5f) {
    GameObject* go = GameObject::Create("Character");
    go->GetTransform().SetPosition({at, 0.0f});
    auto* c = go->AddComponent<CapsuleCollider>();
    c->SetSize({0.4f, 0.8f});
    Body* body = go->AddComponent<Body>();
    body->SetMass(mass);
    body->SetFixedRotation(true);
    go->AddComponent<RopeCollider>();
    return body;
  }

  /// The iron ball: mass 10.
  Body* Ball(glm::vec2 at, float radius = 0.35f, float mass = 10.0f) {
    GameObject* go = GameObject::Create("Ball");
    go->GetTransform().SetPosition({at, 0.0f});
    go->AddComponent<CircleCollider>()->SetRadius(radius);
    Body* body = go->AddComponent<Body>();
    body->SetMass(mass);
    go->AddComponent<RopeCollider>();
    return body;
  }

  /// Lowest point of the rope's path below x (linear between particles).
  static float RopeYAt(const Rope& rope, float x) {
    auto pts = rope.PathControlPoints();
    for (size_t i = 1; i < pts.size(); ++i) {
      float x0 = pts[i - 1].x, x1 = pts[i].x;
      if ((x0 <= x && x <= x1) || (x1 <= x && x <= x0)) {
        float f = x1 != x0 ? (x - x0) / (x1 - x0) : 0.0f;
        return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * f;
      }
    }
    return NAN;
  }

  static bool AllFinite(const Rope& rope) {
    for (auto& p : rope.PathControlPoints())
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    return true;
  }

  /// Simulated length over rest length, minus one.
  static float Stretch(const Rope& rope) { return rope.CurrentLength() / rope.RestLength() - 1.0f; }
};

}  // namespace rope_test
