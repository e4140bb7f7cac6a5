// Collider: the Box2D fixtures of one shape, its plain geometry and its event streams.
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/world_limits.h"
#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_state.h"
#include "engine/physics/detail/shape_math.h"

namespace engine {
namespace detail {
namespace {

void ScalePrimitive(ShapePrimitive& p, glm::vec2 s) {
  switch (p.kind) {
    case ShapePrimitive::Kind::Circle:
      p.a *= s;
      p.radius *= std::max(s.x, s.y);
      break;
    case ShapePrimitive::Kind::Capsule: {
      // The radius runs across the core segment.
      bool vertical = std::abs(p.b.x - p.a.x) < std::abs(p.b.y - p.a.y);
      p.a *= s;
      p.b *= s;
      p.radius *= vertical ? s.x : s.y;
      break;
    }
    case ShapePrimitive::Kind::Polygon:
      for (int i = 0; i < p.count; ++i) p.vertices[i] *= s;
      break;
  }
}

void MapPrimitive(ShapePrimitive& p, const Pose2D& from, const Pose2D& to) {
  auto map = [&](glm::vec2 v) { return to.ApplyInverse(from.Apply(v)); };
  p.a = map(p.a);
  p.b = map(p.b);
  for (int i = 0; i < p.count; ++i) p.vertices[i] = map(p.vertices[i]);
  if (p.kind == ShapePrimitive::Kind::Polygon) ComputeNormals(p);
}

// Whether every point of the shape, in world units, is within the physics world's reach.
bool InReach(const ShapePrimitive& p, const Pose2D& bodyPose) {
  auto ok = [&](glm::vec2 local) {
    const glm::vec2 w = bodyPose.Apply(local);
    return IsWorldCoordinate(w.x) && IsWorldCoordinate(w.y);
  };
  if (!ok(p.a) || !ok(p.b) || !(p.radius >= 0 && IsWorldCoordinate(p.radius))) return false;
  for (int i = 0; i < p.count; ++i)
    if (!ok(p.vertices[i])) return false;
  return true;
}

void AddFixtures(ColliderImpl& c, const ShapePrimitive& p) {
  b2FixtureDef def;
  def.friction = c.owner->Friction();
  def.restitution = c.owner->Restitution();
  def.density = c.owner->Density();
  def.isSensor = c.owner->IsTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(c.owner);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c.fixtures.push_back(c.body->CreateFixture(&def));
  };
  // Box2D welds points closer than its slop; tiny shapes would collapse.
  const float minSide = 2.0f * b2_linearSlop;
  switch (p.kind) {
    case ShapePrimitive::Kind::Circle: {
      b2CircleShape s;
      s.m_p = ToB2(p.a);
      s.m_radius = std::max(p.radius, b2_linearSlop);
      add(s);
      break;
    }
    case ShapePrimitive::Kind::Capsule: {
      for (glm::vec2 end : {p.a, p.b}) {
        b2CircleShape s;
        s.m_p = ToB2(end);
        s.m_radius = std::max(p.radius, b2_linearSlop);
        add(s);
      }
      glm::vec2 axis = p.b - p.a;
      float len = glm::length(axis);
      if (len > minSide && p.radius > minSide) {
        glm::vec2 u = axis / len;
        glm::vec2 n(-u.y, u.x);
        b2Vec2 v[4] = {ToB2(p.a - n * p.radius), ToB2(p.b - n * p.radius), ToB2(p.b + n * p.radius),
                       ToB2(p.a + n * p.radius)};
        b2PolygonShape s;
        s.Set(v, 4);
        add(s);
      }
      break;
    }
    case ShapePrimitive::Kind::Polygon: {
      if (PolygonArea(p) < minSide * minSide) {
        // Degenerate after scaling: keep something touchable at its centre.
        b2CircleShape s;
        s.m_p = ToB2(PolygonCentroid(p));
        s.m_radius = minSide;
        add(s);
        break;
      }
      b2Vec2 v[ShapePrimitive::kMaxVertices];
      for (int i = 0; i < p.count; ++i) v[i] = ToB2(p.vertices[i]);
      b2PolygonShape s;
      s.Set(v, p.count);
      add(s);
      break;
    }
  }
}

}  // namespace

Body* NearestLiveBody(Collider& collider) {
  // A body being destroyed still counts as a component until the end of the frame; look past it.
  for (Transform* t = &collider.GetTransform(); t; t = t->Parent())
    for (Body* b : t->GetGameObject().GetComponents<Body>())
      if (!b->IsDestroying()) return b;
  return nullptr;
}

void ColliderImpl::Attach() {
  if (active) return;
  auto& s = State();
  Transform& t = owner->GetTransform();
  glm::vec3 pos = t.Position();
  glm::quat rot = t.Rotation();
  Pose2D colliderPose{{pos.x, pos.y}, ZAngle(rot)};
  Body* b = NearestLiveBody(*owner);
  if (b) {
    b->Impl().EnsureCreated();
    attached = b;
    body = b->Impl().body;
    ownsBody = false;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(pos.x, pos.y);
    def.angle = colliderPose.angle;
    body = s.World().CreateBody(&def);
    attached = nullptr;
    ownsBody = true;
    lastPosition = pos;
    lastRotation = rot;
  }
  Pose2D bodyPose{ToGlm(body->GetPosition()), body->GetAngle()};

  shapes.clear();
  owner->BuildShape(shapes);
  glm::vec3 sc = t.LossyScale();
  glm::vec2 scale(std::abs(sc.x), std::abs(sc.y));
  bool inReach = IsWorldCoordinate(pos.x) && IsWorldCoordinate(pos.y);
  for (auto& p : shapes) {
    ScalePrimitive(p, scale);
    MapPrimitive(p, colliderPose, bodyPose);
    inReach = inReach && InReach(p, bodyPose);
  }
  if (!inReach) {
    // Content is range-checked where it is read; only nested scales or code get here.
    Log::Error("Collider on '" + owner->GetGameObject().Name() + "': its shape reaches beyond ±" +
               std::to_string(static_cast<long long>(kMaxWorldCoordinate)) +
               " world units (nested scales or a far position); the collider is left out");
    shapes.clear();
  }
  for (auto& p : shapes) AddFixtures(*this, p);
  lastLayer = owner->GetGameObject().Layer();
  active = true;
  s.colliders.push_back(this);
  if (attached) {
    attached->Impl().colliders.push_back(owner);
    attached->Impl().ApplyMass();
  }
}

void ColliderImpl::Detach(bool bodyGone) {
  if (!active) return;
  auto& s = State();
  if (!bodyGone && body) {
    if (ownsBody) {
      s.DestroyBody(body);
    } else {
      for (auto* f : fixtures) body->DestroyFixture(f);
    }
  }
  if (attached && !bodyGone) {
    std::erase(attached->Impl().colliders, owner);
    attached->Impl().ApplyMass();
  }
  fixtures.clear();
  shapes.clear();
  body = nullptr;
  attached = nullptr;
  ownsBody = false;
  active = false;
  std::erase(s.colliders, this);
}

void ColliderImpl::SyncIn() {
  if (!active) return;
  int layer = owner->GetGameObject().Layer();
  if (layer != lastLayer) {
    lastLayer = layer;
    for (auto* f : fixtures) f->Refilter();
  }
  if (!ownsBody) return;
  Transform& t = owner->GetTransform();
  glm::vec3 p = t.Position();
  glm::quat r = t.Rotation();
  if (p == lastPosition && r == lastRotation) return;
  body->SetTransform(b2Vec2(p.x, p.y), ZAngle(r));
  lastPosition = p;
  lastRotation = r;
}

}  // namespace detail

Collider::Collider() : impl_(std::make_unique<detail::ColliderImpl>()) {
  impl_->owner = this;
  serial_ = detail::State().nextSerial++;
}

Collider::~Collider() {
  if (impl_->active) impl_->Detach();
}

void Collider::ReadPositiveSize(FieldReader& reader, glm::vec2& size) {
  if (reader.Has("size")) size = reader.Extent("size", size);
}

void Collider::ReadFields(FieldReader& reader) {
  isTrigger_ = reader.Bool("isTrigger", false);
  float f = reader.Float("friction", 0.4f);
  float r = reader.Float("restitution", 0.0f);
  float d = reader.Float("density", 1.0f);
  if (f < 0.0f) reader.Fail("friction", "must not be negative");
  if (r < 0.0f) reader.Fail("restitution", "must not be negative");
  if (d < 0.0f) reader.Fail("density", "must not be negative");
  friction_ = std::max(f, 0.0f);
  restitution_ = std::max(r, 0.0f);
  density_ = std::max(d, 0.0f);
  offset_ = reader.Point("offset", glm::vec2(0.0f));
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  Rebuild();
}

void Collider::SetFriction(float friction) {
  if (!(friction >= 0.0f) || !std::isfinite(friction)) throw ArgumentError("friction must be >= 0", "friction");
  friction_ = friction;
  Rebuild();
}

void Collider::SetRestitution(float restitution) {
  if (!(restitution >= 0.0f) || !std::isfinite(restitution))
    throw ArgumentError("restitution must be >= 0", "restitution");
  restitution_ = restitution;
  Rebuild();
}

void Collider::SetDensity(float density) {
  if (!(density >= 0.0f) || !std::isfinite(density)) throw ArgumentError("density must be >= 0", "density");
  density_ = density;
  Rebuild();
}

void Collider::SetOffset(glm::vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) throw ArgumentError("offset must be finite", "offset");
  offset_ = offset;
  Rebuild();
}

void Collider::Rebuild() {
  if (!impl_->active) return;
  impl_->Detach();
  impl_->Attach();
}

Body* Collider::AttachedBody() const { return impl_->attached; }

rx::Observable<Collision> Collider::OnCollisionEnterAsObservable() const {
  return impl_->collisionEnter.AsObservable();
}

rx::Observable<Collision> Collider::OnTriggerEnterAsObservable() const { return impl_->triggerEnter.AsObservable(); }

bool Collider::OverlapPoint(glm::vec2 worldPoint) const {
  if (!impl_->active) return false;
  glm::vec2 local = BodyPose().ApplyInverse(worldPoint);
  for (auto& p : impl_->shapes)
    if (detail::Contains(p, local)) return true;
  return false;
}

const std::vector<ShapePrimitive>& Collider::BodyShapes() const { return impl_->shapes; }

Pose2D Collider::BodyPose() const {
  if (!impl_->body) return {};
  return {detail::ToGlm(impl_->body->GetPosition()), impl_->body->GetAngle()};
}

std::pair<glm::vec2, glm::vec2> Collider::WorldBounds() const {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  Pose2D pose = BodyPose();
  for (auto& p : impl_->shapes) {
    auto [a, b] = detail::Bounds(p, pose);
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
  }
  return {lo, hi};
}

void Collider::OnEnable() { impl_->Attach(); }
void Collider::OnDisable() { impl_->Detach(); }
void Collider::OnDestroy() {
  impl_->Detach();
  // The streams end with the collider, so subscriptions need not outlive it.
  impl_->collisionEnter.OnCompleted();
  impl_->triggerEnter.OnCompleted();
}

}  // namespace engine
