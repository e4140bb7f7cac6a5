// Internal: the Box2D world, the per-body and per-collider records and the event queue.
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/rx/subject.h"

namespace engine::detail {

/// The turn about z of a 3D rotation (radians): taken from the turned x axis, or from the turned
/// y axis when x points nearly along z (an object yawed by 90 degrees).
float ZAngle(const glm::quat& rotation);
glm::quat RotationZ(float radians);
glm::vec2 ToGlm(const b2Vec2& v);
b2Vec2 ToB2(glm::vec2 v);

struct BodySettings {
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;
  bool useGravity = true;
  float gravityScale = 1.0f;
  bool fixedRotation = false;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  bool bullet = false;
};

struct BodyImpl {
  Body* owner = nullptr;
  BodySettings settings;
  b2Body* body = nullptr;            // null until first enabled, and after destruction
  std::vector<Collider*> colliders;  // attached, in attach order
  // Transform sync: what we last wrote or read, so that a change by code shows up.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1, 0, 0, 0};
  glm::quat baseRotation{1, 0, 0, 0};  // the rotation apart from the turn about z
  float lastAngle = 0.0f;
  bool hasMove = false;
  glm::vec2 moveTarget{0.0f};
  bool restoreVelocity = false;
  b2Vec2 savedVelocity{0, 0};
  glm::vec2 pendingForce{0.0f};

  void EnsureCreated();
  /// Destroys the Box2D body; with rehome, colliders of a surviving object become static.
  void Destroy(bool rehome);
  void ApplySettings();
  void ApplyMass();
  void SyncIn();
  void SyncOut();
  /// Re-attaches the colliders below the object whose nearest body this is.
  void AdoptColliders();
};

/// The nearest Body on the collider's object or above it that is not being destroyed.
Body* NearestLiveBody(Collider& collider);

struct ColliderImpl {
  Collider* owner = nullptr;
  b2Body* body = nullptr;    // where the fixtures are: the Body's, or our own static one
  Body* attached = nullptr;  // null for a standalone static collider
  bool ownsBody = false;
  bool active = false;
  std::vector<b2Fixture*> fixtures;
  std::vector<ShapePrimitive> shapes;  // in the body frame
  glm::vec3 lastPosition{0.0f};        // standalone only: transform sync
  glm::quat lastRotation{1, 0, 0, 0};
  int lastLayer = 0;
  rx::Subject<Collision> collisionEnter;
  rx::Subject<Collision> triggerEnter;

  void Attach();
  /// Removes the fixtures (and our own body). When the body is already gone, only forgets it.
  void Detach(bool bodyGone = false);
  void SyncIn();
};

struct PendingContact {
  Ref<Collider> a, b;
  uint64_t serialA = 0, serialB = 0;
  bool trigger = false;
  glm::vec2 point{0.0f}, normal{0.0f}, relativeVelocity{0.0f};
};

class ContactCallbacks final : public b2ContactListener, public b2ContactFilter {
 public:
  void BeginContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

struct PhysicsState {
  std::unique_ptr<b2World> world;
  ContactCallbacks callbacks;
  std::vector<BodyImpl*> bodies;         // created bodies, creation order
  std::vector<ColliderImpl*> colliders;  // attached colliders, attach order
  std::vector<PendingContact> pending;
  std::vector<PhysicsStepListener*> listeners;
  std::array<uint32_t, 32> layerMasks;
  glm::vec2 gravity{0.0f, -9.81f};
  int substeps = 1;
  int64_t stepCount = 0;
  int hookId = 0;
  uint64_t nextSerial = 1;

  PhysicsState() { layerMasks.fill(0xFFFFFFFFu); }
  b2World& World();
  /// Destroys a body, and the world with the last one: a world that held bodies keeps its tree
  /// and pair order, so an emptied world would step a reloaded scene differently.
  void DestroyBody(b2Body* body);
  /// Gravity, substeps, layer masks and the step count as a fresh process has them (the engine
  /// reset); step listeners and the frame hook stay, since their modules install them once.
  void ResetSettings();
};

/// The process's physics state; never destroyed, so nothing depends on exit order.
PhysicsState& State();

Collider* ColliderOf(b2Fixture* fixture);

}  // namespace engine::detail
