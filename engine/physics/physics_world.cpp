// PhysicsWorld: the fixed step, the event queue and the queries over the Box2D world.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_reset.h"
#include "engine/core/errors.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/detail/physics_state.h"

namespace engine {
namespace detail {

float ZAngle(const glm::quat& rotation) {
  glm::vec3 x = rotation * glm::vec3(1, 0, 0);
  if (x.x * x.x + x.y * x.y > 0.25f) return std::atan2(x.y, x.x);
  glm::vec3 y = rotation * glm::vec3(0, 1, 0);
  return std::atan2(-y.x, y.y);
}

glm::quat RotationZ(float radians) { return glm::angleAxis(radians, glm::vec3(0, 0, 1)); }
glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }
b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }

PhysicsState& State() {
  static PhysicsState* state = [] {
    EngineReset::Register("engine.physics", [] { State().ResetSettings(); });
    return new PhysicsState();
  }();
  return *state;
}

void PhysicsState::ResetSettings() {
  // Bodies and colliders went with their objects; what is left are the settings and counters.
  gravity = {0.0f, -9.81f};
  if (world) world->SetGravity(ToB2(gravity));
  substeps = 1;
  layerMasks.fill(0xFFFFFFFFu);
  pending.clear();
  stepCount = 0;
}

b2World& PhysicsState::World() {
  if (!world) {
    world = std::make_unique<b2World>(ToB2(gravity));
    world->SetContactListener(&callbacks);
    world->SetContactFilter(&callbacks);
    // Forces last a whole fixed step, which spans several Box2D steps.
    world->SetAutoClearForces(false);
  }
  return *world;
}

void PhysicsState::DestroyBody(b2Body* body) {
  world->DestroyBody(body);
  if (world->GetBodyCount() == 0) {
    world.reset();
    pending.clear();
  }
}

Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

void ContactCallbacks::BeginContact(b2Contact* contact) {
  // Only record: user code never runs inside Box2D's step.
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  if (!a || !b || a == b) return;
  PendingContact p;
  p.a = a->GetRef<Collider>();
  p.b = b->GetRef<Collider>();
  p.serialA = a->Serial();
  p.serialB = b->Serial();
  p.trigger = fa->IsSensor() || fb->IsSensor();
  if (!p.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    p.normal = ToGlm(wm.normal);
    if (contact->GetManifold()->pointCount > 0) p.point = ToGlm(wm.points[0]);
    b2Vec2 pt = ToB2(p.point);
    p.relativeVelocity =
        ToGlm(fb->GetBody()->GetLinearVelocityFromWorldPoint(pt) - fa->GetBody()->GetLinearVelocityFromWorldPoint(pt));
  }
  State().pending.push_back(p);
}

bool ContactCallbacks::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = ColliderOf(fa);
  Collider* b = ColliderOf(fb);
  if (!a || !b) return true;
  return PhysicsWorld::LayersCollide(a->GetGameObject().Layer(), b->GetGameObject().Layer());
}

namespace {

void Deliver() {
  auto& s = State();
  std::vector<PendingContact> events;
  events.swap(s.pending);
  // One event per pair and step: a contact may end and begin again between substeps, and a
  // capsule's several fixtures touch as one.
  std::vector<std::pair<uint64_t, uint64_t>> seen;
  for (auto& e : events) {
    std::pair<uint64_t, uint64_t> key{std::min(e.serialA, e.serialB), std::max(e.serialA, e.serialB)};
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    // Handles, not pointers: the first handler may destroy either collider at once.
    auto send = [&](const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, glm::vec2 n, glm::vec2 rv) {
      Collider* self = selfRef.Get();
      Collider* other = otherRef.Get();
      if (!self || !other || !self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
      if (e.trigger)
        self->Impl().triggerEnter.OnNext(Collision{selfRef, otherRef});
      else
        self->Impl().collisionEnter.OnNext(Collision{selfRef, otherRef, e.point, n, rv});
    };
    send(e.a, e.b, e.normal, e.relativeVelocity);
    send(e.b, e.a, -e.normal, -e.relativeVelocity);
  }
}

bool Passes(Collider* c, uint32_t layerMask, bool hitTriggers) {
  if (!c || !c->IsActiveAndEnabled()) return false;
  if (!hitTriggers && c->IsTrigger()) return false;
  int layer = c->GetGameObject().Layer();
  return layer >= 0 && layer < 32 && (layerMask & (1u << layer));
}

}  // namespace
}  // namespace detail

using detail::State;

glm::vec2 PhysicsWorld::Gravity() { return State().gravity; }

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) throw ArgumentError("gravity must be finite", "gravity");
  State().gravity = gravity;
  if (State().world) State().world->SetGravity(detail::ToB2(gravity));
}

int PhysicsWorld::Substeps() { return State().substeps; }

void PhysicsWorld::SetSubsteps(int substeps) {
  if (substeps < 1) throw ArgumentError("substeps must be at least 1", "substeps");
  State().substeps = substeps;
}

bool PhysicsWorld::LayersCollide(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (State().layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31) throw IndexOutOfRangeError("layer must be in 0..31", "a");
  if (b < 0 || b > 31) throw IndexOutOfRangeError("layer must be in 0..31", "b");
  auto& m = State().layerMasks;
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
  // Existing contacts are filtered again at the next step.
  for (auto* c : State().colliders)
    for (auto* f : c->fixtures) f->Refilter();
}

void PhysicsWorld::SyncTransforms() {
  auto& s = State();
  // Nothing tells a collider it was moved under another body: re-home it here. (Attach and
  // Detach edit the list, hence the copy.)
  for (detail::ColliderImpl* c : std::vector<detail::ColliderImpl*>(s.colliders))
    if (detail::NearestLiveBody(*c->owner) != c->attached) {
      c->Detach();
      c->Attach();
    }
  for (auto* b : s.bodies) b->SyncIn();
  for (auto* c : s.colliders) c->SyncIn();
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) throw ArgumentError("the step must be a positive time", "dt");
  auto& s = State();
  b2World& world = s.World();
  SyncTransforms();

  for (auto* b : s.bodies) {
    b2Body* body = b->body;
    if (!body) continue;
    if (b->pendingForce != glm::vec2(0.0f)) {
      body->ApplyForceToCenter(detail::ToB2(b->pendingForce), true);
      b->pendingForce = glm::vec2(0.0f);
    }
    if (!b->hasMove) continue;
    b->hasMove = false;
    glm::vec2 travel = b->moveTarget - detail::ToGlm(body->GetPosition());
    // Box2D moves a body at most b2_maxTranslation per step; farther than the substeps can
    // sweep, a kinematic body is placed there like a dynamic one.
    bool sweep = glm::length(travel) < 0.99f * b2_maxTranslation * static_cast<float>(s.substeps);
    if (body->GetType() == b2_kinematicBody && sweep) {
      b->savedVelocity = body->GetLinearVelocity();
      b->restoreVelocity = true;
      body->SetLinearVelocity(detail::ToB2(travel / dt));
      body->SetAwake(true);
    } else {
      body->SetTransform(detail::ToB2(b->moveTarget), body->GetAngle());
      body->SetAwake(true);
    }
  }

  // Listeners may add or remove listeners; walk a copy.
  auto listeners = s.listeners;
  for (auto* l : listeners) l->BeginStep(dt);
  const float h = dt / static_cast<float>(s.substeps);
  for (int i = 0; i < s.substeps; ++i) {
    for (auto* l : listeners) l->BeforeSubstep(h);
    world.Step(h, 8, 3);
    for (auto* l : listeners) l->AfterSubstep(h);
  }
  world.ClearForces();

  for (auto* b : s.bodies) {
    if (b->restoreVelocity && b->body) b->body->SetLinearVelocity(b->savedVelocity);
    b->restoreVelocity = false;
    b->SyncOut();
  }
  ++s.stepCount;
  for (auto* l : listeners) l->EndStep(dt);
  detail::Deliver();
}

void PhysicsWorld::InstallFrameHook() {
  auto& s = State();
  if (s.hookId) return;
  s.hookId =
      FrameHooks::Add(FramePhase::FixedStep, [] { PhysicsWorld::Step(static_cast<float>(Time::FixedDeltaTime())); });
}

int64_t PhysicsWorld::StepCount() { return State().stepCount; }

std::vector<Collider*> PhysicsWorld::OverlapPoint(glm::vec2 point, uint32_t layerMask, bool hitTriggers) {
  std::vector<Collider*> out;
  auto& s = State();
  if (!s.world) return out;
  SyncTransforms();
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<Collider*>* out;
    uint32_t mask;
    bool triggers;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = detail::ColliderOf(f);
      if (detail::Passes(c, mask, triggers) && f->TestPoint(p) && std::find(out->begin(), out->end(), c) == out->end())
        out->push_back(c);
      return true;
    }
  } q;
  q.p = detail::ToB2(point);
  q.out = &out;
  q.mask = layerMask;
  q.triggers = hitTriggers;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  s.world->QueryAABB(&q, box);
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->Serial() < b->Serial(); });
  return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  float len = glm::length(direction);
  if (!(len > 0.0f) || !std::isfinite(len)) throw ArgumentError("the ray needs a direction", "direction");
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    throw ArgumentError("the ray origin must be finite", "origin");
  glm::vec3 d = direction / len;
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  auto& s = State();
  if (!s.world) return std::nullopt;

  if (std::abs(d.z) > 1e-6f) {
    // Everything lies in z = 0: the ray meets it at one point, where we look for a shape.
    float t = -origin.z / d.z;
    if (t < 0.0f || t > maxDistance) return std::nullopt;
    glm::vec3 p = origin + d * t;
    p.z = 0.0f;
    auto hits = OverlapPoint({p.x, p.y}, layerMask, hitTriggers);
    if (hits.empty()) return std::nullopt;
    return RaycastHit{hits.front(), p, t};
  }

  SyncTransforms();
  struct Cast : b2RayCastCallback {
    uint32_t mask;
    bool triggers;
    Collider* best = nullptr;
    float bestFraction = 2.0f;
    b2Vec2 bestPoint;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2&, float fraction) override {
      Collider* c = detail::ColliderOf(f);
      if (!detail::Passes(c, mask, triggers)) return -1.0f;
      if (fraction < bestFraction || (fraction == bestFraction && c->Serial() < best->Serial())) {
        best = c;
        bestFraction = fraction;
        bestPoint = point;
      }
      return fraction;
    }
  } cast;
  cast.mask = layerMask;
  cast.triggers = hitTriggers;
  b2Vec2 p1(origin.x, origin.y);
  b2Vec2 p2(origin.x + d.x * maxDistance, origin.y + d.y * maxDistance);
  if (maxDistance <= 0.0f) return std::nullopt;
  s.world->RayCast(&cast, p1, p2);
  if (!cast.best) return std::nullopt;
  return RaycastHit{cast.best, {cast.bestPoint.x, cast.bestPoint.y, origin.z}, cast.bestFraction * maxDistance};
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
  if (!listener) throw ArgumentNullError("listener");
  auto& l = State().listeners;
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) { std::erase(State().listeners, listener); }

}  // namespace engine
