// A rigid body: the component that lets physics move an object and its colliders.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/physics/pose_2d.h"

namespace engine {

namespace detail {
struct BodyImpl;
}

enum class BodyType { Static, Kinematic, Dynamic };

/// Moves its object in the x/y plane under gravity, forces and contacts. Colliders on the object
/// and its descendants (up to the next Body) belong to it. The object's z, and rotations about
/// other axes than z, are kept as they are. Moving the transform from code teleports the body at
/// the next step or query. Registered as "Body". Main thread only.
class Body final : public Component {
 public:
  Body();
  ~Body() override;
  std::string TypeName() const override { return "Body"; }
  /// Fields: type ("dynamic", "kinematic", "static"), mass, useGravity, gravityScale,
  /// fixedRotation, linearDamping, angularDamping, bullet.
  void ReadFields(FieldReader& reader) override;

  BodyType Type() const;
  void SetType(BodyType type);
  /// Mass in mass units, whatever the colliders' sizes (1 unless set). ArgumentError unless > 0.
  float Mass() const;
  void SetMass(float mass);
  bool UsesGravity() const;
  void SetUseGravity(bool on);
  /// Multiplies world gravity while useGravity is on (1 unless set).
  float GravityScale() const;
  void SetGravityScale(float scale);
  /// A body with fixed rotation never turns (characters).
  bool HasFixedRotation() const;
  void SetFixedRotation(bool fixed);
  /// Velocity damping per second (0 unless set).
  float LinearDamping() const;
  void SetLinearDamping(float damping);
  float AngularDamping() const;
  void SetAngularDamping(float damping);
  /// Continuous collision against other dynamic bodies, for fast small bodies.
  bool IsBullet() const;
  void SetBullet(bool bullet);

  /// World position; x and y are the body's, z the object's.
  glm::vec3 Position() const;
  /// Teleports at once; velocity is kept.
  void SetPosition(const glm::vec3& position);
  void SetPositionX(float x);
  void SetPositionY(float y);
  void SetPositionZ(float z);
  /// Turn about z in degrees, counter-clockwise.
  float Rotation() const;
  void SetRotation(float degrees);
  /// Velocity in units/s; z is always 0 and ignored when set.
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  void SetVelocityX(float x);
  void SetVelocityY(float y);
  void SetVelocityZ(float z);
  /// Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Moves the body to position during the next fixed step: a kinematic body sweeps there
  /// (pushing what is in its way; when farther than 2 units per substep it is placed there), a
  /// dynamic one is placed there at the step's start.
  void MovePosition(const glm::vec3& position);

  /// A force in mass·units/s² acting through the centre of mass until the next fixed step ends.
  void AddForce(glm::vec2 force);
  /// An impulse in mass·units/s at the centre of mass, or at a world point.
  void AddImpulse(glm::vec2 impulse);
  void AddImpulseAtPosition(glm::vec2 impulse, glm::vec2 worldPoint);
  bool IsAwake() const;
  void WakeUp();

  // For solvers coupled to the physics step (PhysicsStepListener); game code has no use for these.
  /// Centre of mass in world units.
  glm::vec2 WorldCenterOfMass() const;
  /// 1/mass for a dynamic body, else 0.
  float InverseMass() const;
  /// 1/(rotational inertia about the centre of mass); 0 unless dynamic and free to turn.
  float InverseInertia() const;
  /// The frame the body's colliders are described in (origin, angle in radians).
  Pose2D BodyPose() const;
  /// Moves the centre of mass by dCenter and turns by dAngle radians as a position-level
  /// correction within a substep of h seconds: the velocities change by the same amounts / h,
  /// plus dVelocity (units/s) and dAngularVelocity (radians/s).
  void ApplySolverCorrection(glm::vec2 dCenter, float dAngle, float h, glm::vec2 dVelocity = glm::vec2(0.0f),
                             float dAngularVelocity = 0.0f);

  /// Internal to the physics module.
  detail::BodyImpl& Impl() const { return *impl_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<detail::BodyImpl> impl_;
};

}  // namespace engine
