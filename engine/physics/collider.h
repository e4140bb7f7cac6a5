// Base of the collider components: the shapes bodies touch with, triggers, and their events.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/collision.h"
#include "engine/rx/observable.h"

namespace engine {

class Body;
namespace detail {
struct ColliderImpl;
}

/// A shape in the x/y plane on an object. It belongs to the nearest Body on its object or an
/// ancestor; without one it is a static collider at its transform. Size follows the transform's
/// x/y scale when the collider is (re)built. Collision and trigger begin events arrive after the
/// fixed step in which the contact began, on the main thread. Main thread only.
class Collider : public Component {
 public:
  ~Collider() override;
  /// Fields shared by every collider: isTrigger, friction, restitution, density, offset [x, y].
  void ReadFields(FieldReader& reader) override;

  /// A trigger reports overlaps and pushes nothing.
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Coulomb friction coefficient, 0.4 unless set; contacts use the geometric mean of the two.
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Restitution() const { return restitution_; }
  void SetRestitution(float restitution);
  /// Share of the body's mass and inertia relative to its other colliders (1 unless set).
  float Density() const { return density_; }
  void SetDensity(float density);
  /// Centre of the shape in the object's local x/y, before scale.
  glm::vec2 Offset() const { return offset_; }
  void SetOffset(glm::vec2 offset);

  /// The Body this collider moves with; null for a static collider without one.
  Body* AttachedBody() const;
  /// Collisions that began with another (non-trigger) collider; completes when the collider is
  /// destroyed.
  rx::Observable<Collision> OnCollisionEnterAsObservable() const;
  /// Overlaps with a trigger that began (delivered to the trigger and to the other collider).
  rx::Observable<Collision> OnTriggerEnterAsObservable() const;

  /// Whether the world point lies inside the shape (false while the collider is not active).
  bool OverlapPoint(glm::vec2 worldPoint) const;
  /// The shape's pieces in the frame of BodyPose(); empty while the collider is not active.
  const std::vector<ShapePrimitive>& BodyShapes() const;
  /// The current world pose of the frame BodyShapes() is described in.
  Pose2D BodyPose() const;
  /// World bounding box (min, max) of the shape at BodyPose().
  std::pair<glm::vec2, glm::vec2> WorldBounds() const;
  /// Creation order of the collider within the process; breaks ties in queries.
  uint64_t Serial() const { return serial_; }

  /// Internal to the physics module.
  detail::ColliderImpl& Impl() const { return *impl_; }

 protected:
  Collider();
  /// The collider's pieces in its object's local x/y (offset applied, scale not yet).
  virtual void BuildShape(std::vector<ShapePrimitive>& out) const = 0;
  /// Rebuilds the Box2D shapes after a size change.
  void Rebuild();
  /// Reads a box-like "size" field into size, refusing sides that are not finite and positive.
  static void ReadPositiveSize(FieldReader& reader, glm::vec2& size);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct detail::ColliderImpl;
  std::unique_ptr<detail::ColliderImpl> impl_;
  bool isTrigger_ = false;
  float friction_ = 0.4f;
  float restitution_ = 0.0f;
  float density_ = 1.0f;
  glm::vec2 offset_{0.0f};
  uint64_t serial_ = 0;
};

}  // namespace engine
