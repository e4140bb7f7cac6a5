// Body: a Box2D body kept in step with its object's transform.
#include "engine/physics/body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/world_limits.h"
#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_state.h"

namespace engine {
namespace detail {
namespace {

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

void RequireFinite(float v, const char* name) {
  if (!std::isfinite(v)) throw ArgumentError(std::string(name) + " must be a finite number", name);
}

}  // namespace

void BodyImpl::EnsureCreated() {
  if (body) return;
  auto& s = State();
  Transform& t = owner->GetTransform();
  glm::vec3 p = t.Position();
  if (!IsWorldCoordinate(p.x) || !IsWorldCoordinate(p.y)) {
    // Only nested scales or code get a body this far; the library would abort on it.
    Log::Error("Body on '" + owner->GetGameObject().Name() + "': its position is beyond ±" +
               std::to_string(static_cast<long long>(kMaxWorldCoordinate)) + " world units; it is kept at the edge");
    for (float* c : {&p.x, &p.y}) *c = std::isfinite(*c) ? std::clamp(*c, -kMaxWorldCoordinate, kMaxWorldCoordinate) : 0.0f;
  }
  glm::quat r = t.Rotation();
  float angle = ZAngle(r);
  if (!std::isfinite(angle)) angle = 0.0f;
  b2BodyDef def;
  def.type = ToB2(settings.type);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
  def.enabled = owner->IsActiveAndEnabled();
  body = s.World().CreateBody(&def);
  baseRotation = RotationZ(-angle) * r;
  lastPosition = p;
  lastRotation = r;
  lastAngle = angle;
  ApplySettings();
  s.bodies.push_back(this);
}

void BodyImpl::ApplySettings() {
  if (!body) return;
  body->SetType(ToB2(settings.type));
  body->SetGravityScale(settings.useGravity ? settings.gravityScale : 0.0f);
  body->SetFixedRotation(settings.fixedRotation);
  body->SetLinearDamping(settings.linearDamping);
  body->SetAngularDamping(settings.angularDamping);
  body->SetBullet(settings.bullet);
  ApplyMass();
}

void BodyImpl::ApplyMass() {
  if (!body || body->GetType() != b2_dynamicBody) return;
  // The mass is the author's number; the colliders only say how it is spread.
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  const float m = settings.mass;
  float centralI = md.I - md.mass * b2Dot(md.center, md.center);
  float scaled = md.mass > 0.0f && centralI > 0.0f ? centralI * (m / md.mass) : m * 0.1f;
  if (colliders.empty()) md.center.SetZero();
  md.I = scaled + m * b2Dot(md.center, md.center);
  md.mass = m;
  body->SetMassData(&md);
}

void BodyImpl::Destroy(bool rehome) {
  if (!body) return;
  auto& s = State();
  bool objectGoing = !rehome;
  auto attachedNow = colliders;
  for (auto* c : attachedNow) c->Impl().Detach(/*bodyGone=*/true);
  colliders.clear();
  s.DestroyBody(body);
  body = nullptr;
  std::erase(s.bodies, this);
  // Colliders that stay (moved away, or only this component went) go to the nearest body left,
  // else become static where they are.
  if (!objectGoing)
    for (auto* c : attachedNow)
      if (c->IsActiveAndEnabled() && !c->GetGameObject().IsDestroying()) c->Impl().Attach();
}

void BodyImpl::SyncIn() {
  if (!body) return;
  Transform& t = owner->GetTransform();
  glm::vec3 p = t.Position();
  glm::quat r = t.Rotation();
  if (p == lastPosition && r == lastRotation) return;
  float angle = r == lastRotation ? body->GetAngle() : ZAngle(r);
  body->SetTransform(b2Vec2(p.x, p.y), angle);
  body->SetAwake(true);
  baseRotation = RotationZ(-angle) * r;
  lastPosition = p;
  lastRotation = r;
  lastAngle = angle;
}

void BodyImpl::SyncOut() {
  if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) return;
  Transform& t = owner->GetTransform();
  b2Vec2 p = body->GetPosition();
  glm::vec3 cur = t.Position();
  if (p.x != cur.x || p.y != cur.y) t.SetPosition({p.x, p.y, cur.z});
  float a = body->GetAngle();
  if (a != lastAngle) {
    t.SetRotation(RotationZ(a) * baseRotation);
    lastAngle = a;
  }
  // Read back: the parent chain may round, and the next SyncIn compares exactly.
  lastPosition = t.Position();
  lastRotation = t.Rotation();
}

void BodyImpl::AdoptColliders() {
  for (Collider* c : owner->GetGameObject().GetComponentsInChildren<Collider>()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->GetGameObject().GetComponentInParent<Body>() != owner) continue;
    auto& ci = c->Impl();
    if (ci.active && ci.attached == owner) continue;
    ci.Detach();
    ci.Attach();
  }
}

}  // namespace detail

Body::Body() : impl_(std::make_unique<detail::BodyImpl>()) { impl_->owner = this; }
Body::~Body() {
  // Normally gone in OnDestroy; a body dropped without its hooks must not outlive in Box2D.
  impl_->Destroy(/*rehome=*/false);
}

void Body::ReadFields(FieldReader& reader) {
  std::string type = reader.String("type", "dynamic");
  if (type == "dynamic")
    impl_->settings.type = BodyType::Dynamic;
  else if (type == "kinematic")
    impl_->settings.type = BodyType::Kinematic;
  else if (type == "static")
    impl_->settings.type = BodyType::Static;
  else
    reader.Fail("type", "expected \"dynamic\", \"kinematic\" or \"static\", got \"" + type + "\"");
  float mass = reader.Float("mass", 1.0f);
  if (mass > 0.0f)
    impl_->settings.mass = mass;
  else
    reader.Fail("mass", "must be greater than 0");
  impl_->settings.useGravity = reader.Bool("useGravity", true);
  impl_->settings.gravityScale = reader.Float("gravityScale", 1.0f);
  impl_->settings.fixedRotation = reader.Bool("fixedRotation", false);
  float ld = reader.Float("linearDamping", 0.0f);
  float ad = reader.Float("angularDamping", 0.05f);
  if (ld < 0.0f) reader.Fail("linearDamping", "must not be negative");
  if (ad < 0.0f) reader.Fail("angularDamping", "must not be negative");
  impl_->settings.linearDamping = std::max(ld, 0.0f);
  impl_->settings.angularDamping = std::max(ad, 0.0f);
  impl_->settings.bullet = reader.Bool("bullet", false);
  impl_->ApplySettings();
}

void Body::OnEnable() {
  impl_->EnsureCreated();
  impl_->body->SetEnabled(true);
  impl_->AdoptColliders();
}

void Body::OnDisable() {
  if (impl_->body) impl_->body->SetEnabled(false);
}

void Body::OnDestroy() { impl_->Destroy(/*rehome=*/true); }

BodyType Body::Type() const { return impl_->settings.type; }
void Body::SetType(BodyType type) {
  impl_->settings.type = type;
  impl_->ApplySettings();
}

float Body::Mass() const { return impl_->settings.mass; }
void Body::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) throw ArgumentError("mass must be a finite number > 0", "mass");
  impl_->settings.mass = mass;
  impl_->ApplyMass();
  if (impl_->body) impl_->body->SetAwake(true);
}

bool Body::UsesGravity() const { return impl_->settings.useGravity; }
void Body::SetUseGravity(bool on) {
  impl_->settings.useGravity = on;
  impl_->ApplySettings();
  if (impl_->body) impl_->body->SetAwake(true);
}
float Body::GravityScale() const { return impl_->settings.gravityScale; }
void Body::SetGravityScale(float scale) {
  detail::RequireFinite(scale, "scale");
  impl_->settings.gravityScale = scale;
  impl_->ApplySettings();
}
bool Body::HasFixedRotation() const { return impl_->settings.fixedRotation; }
void Body::SetFixedRotation(bool fixed) {
  impl_->settings.fixedRotation = fixed;
  impl_->ApplySettings();
}
float Body::LinearDamping() const { return impl_->settings.linearDamping; }
void Body::SetLinearDamping(float damping) {
  if (!(damping >= 0.0f) || !std::isfinite(damping)) throw ArgumentError("damping must be >= 0", "damping");
  impl_->settings.linearDamping = damping;
  impl_->ApplySettings();
}
float Body::AngularDamping() const { return impl_->settings.angularDamping; }
void Body::SetAngularDamping(float damping) {
  if (!(damping >= 0.0f) || !std::isfinite(damping)) throw ArgumentError("damping must be >= 0", "damping");
  impl_->settings.angularDamping = damping;
  impl_->ApplySettings();
}
bool Body::IsBullet() const { return impl_->settings.bullet; }
void Body::SetBullet(bool bullet) {
  impl_->settings.bullet = bullet;
  impl_->ApplySettings();
}

glm::vec3 Body::Position() const {
  impl_->SyncIn();
  glm::vec3 t = GetTransform().Position();
  if (!impl_->body) return t;
  b2Vec2 p = impl_->body->GetPosition();
  return {p.x, p.y, t.z};
}

void Body::SetPosition(const glm::vec3& position) {
  detail::RequireFinite(position.x, "position");
  detail::RequireFinite(position.y, "position");
  detail::RequireFinite(position.z, "position");
  Transform& t = GetTransform();
  t.SetPosition(position);
  if (!impl_->body) return;
  impl_->SyncIn();
}

void Body::SetPositionX(float x) {
  glm::vec3 p = Position();
  p.x = x;
  SetPosition(p);
}
void Body::SetPositionY(float y) {
  glm::vec3 p = Position();
  p.y = y;
  SetPosition(p);
}
void Body::SetPositionZ(float z) {
  glm::vec3 p = Position();
  p.z = z;
  SetPosition(p);
}

float Body::Rotation() const {
  impl_->SyncIn();
  if (!impl_->body) return glm::degrees(detail::ZAngle(GetTransform().Rotation()));
  return glm::degrees(impl_->body->GetAngle());
}

void Body::SetRotation(float degrees) {
  detail::RequireFinite(degrees, "degrees");
  impl_->SyncIn();
  float a = glm::radians(degrees);
  if (!impl_->body) {
    GetTransform().SetRotation(detail::RotationZ(a - detail::ZAngle(GetTransform().Rotation())) *
                               GetTransform().Rotation());
    return;
  }
  impl_->body->SetTransform(impl_->body->GetPosition(), a);
  impl_->body->SetAwake(true);
  impl_->lastAngle = a;
  GetTransform().SetRotation(detail::RotationZ(a) * impl_->baseRotation);
  impl_->lastRotation = GetTransform().Rotation();
}

glm::vec3 Body::Velocity() const {
  if (!impl_->body) return glm::vec3(0.0f);
  b2Vec2 v = impl_->body->GetLinearVelocity();
  return {v.x, v.y, 0.0f};
}

void Body::SetVelocity(const glm::vec3& velocity) {
  detail::RequireFinite(velocity.x, "velocity");
  detail::RequireFinite(velocity.y, "velocity");
  impl_->EnsureCreated();
  impl_->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  if (velocity.x != 0.0f || velocity.y != 0.0f) impl_->body->SetAwake(true);
}
void Body::SetVelocityX(float x) {
  glm::vec3 v = Velocity();
  v.x = x;
  SetVelocity(v);
}
void Body::SetVelocityY(float y) {
  glm::vec3 v = Velocity();
  v.y = y;
  SetVelocity(v);
}
void Body::SetVelocityZ(float) {}

float Body::AngularVelocity() const { return impl_->body ? glm::degrees(impl_->body->GetAngularVelocity()) : 0.0f; }
void Body::SetAngularVelocity(float degreesPerSecond) {
  detail::RequireFinite(degreesPerSecond, "degreesPerSecond");
  impl_->EnsureCreated();
  impl_->body->SetAngularVelocity(glm::radians(degreesPerSecond));
  impl_->body->SetAwake(true);
}

void Body::MovePosition(const glm::vec3& position) {
  detail::RequireFinite(position.x, "position");
  detail::RequireFinite(position.y, "position");
  impl_->hasMove = true;
  impl_->moveTarget = {position.x, position.y};
}

void Body::AddForce(glm::vec2 force) {
  detail::RequireFinite(force.x, "force");
  detail::RequireFinite(force.y, "force");
  impl_->pendingForce += force;
}

void Body::AddImpulse(glm::vec2 impulse) {
  impl_->EnsureCreated();
  AddImpulseAtPosition(impulse, WorldCenterOfMass());
}

void Body::AddImpulseAtPosition(glm::vec2 impulse, glm::vec2 worldPoint) {
  detail::RequireFinite(impulse.x, "impulse");
  detail::RequireFinite(impulse.y, "impulse");
  detail::RequireFinite(worldPoint.x, "worldPoint");
  detail::RequireFinite(worldPoint.y, "worldPoint");
  impl_->EnsureCreated();
  impl_->body->ApplyLinearImpulse(detail::ToB2(impulse), detail::ToB2(worldPoint), true);
}

bool Body::IsAwake() const { return impl_->body && impl_->body->IsAwake(); }
void Body::WakeUp() {
  if (impl_->body) impl_->body->SetAwake(true);
}

glm::vec2 Body::WorldCenterOfMass() const {
  if (!impl_->body) return glm::vec2(GetTransform().Position());
  return detail::ToGlm(impl_->body->GetWorldCenter());
}

float Body::InverseMass() const {
  b2Body* b = impl_->body;
  if (!b || b->GetType() != b2_dynamicBody || !b->IsEnabled()) return 0.0f;
  return 1.0f / b->GetMass();
}

float Body::InverseInertia() const {
  b2Body* b = impl_->body;
  if (!b || b->GetType() != b2_dynamicBody || b->IsFixedRotation() || !b->IsEnabled()) return 0.0f;
  b2Vec2 c = b->GetLocalCenter();
  float i = b->GetInertia() - b->GetMass() * b2Dot(c, c);
  return i > 0.0f ? 1.0f / i : 0.0f;
}

Pose2D Body::BodyPose() const {
  if (!impl_->body) return {glm::vec2(GetTransform().Position()), detail::ZAngle(GetTransform().Rotation())};
  return {detail::ToGlm(impl_->body->GetPosition()), impl_->body->GetAngle()};
}

void Body::ApplySolverCorrection(glm::vec2 dCenter, float dAngle, float h, glm::vec2 dVelocity,
                                 float dAngularVelocity) {
  b2Body* b = impl_->body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  float angle = b->GetAngle() + dAngle;
  b2Vec2 center = b->GetWorldCenter() + detail::ToB2(dCenter);
  b2Rot q(angle);
  b->SetTransform(center - b2Mul(q, b->GetLocalCenter()), angle);
  b->SetLinearVelocity(b->GetLinearVelocity() + (1.0f / h) * detail::ToB2(dCenter) + detail::ToB2(dVelocity));
  b->SetAngularVelocity(b->GetAngularVelocity() + dAngle / h + dAngularVelocity);
  b->SetAwake(true);
}

}  // namespace engine
