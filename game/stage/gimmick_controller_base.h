// Base of the stage's gimmicks: hanging still until the run starts, then falling.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Body;
class RopeCollider;
}  // namespace engine

namespace Vorn {

/// Fields: rigidbody (object path of the gimmick's Body), ropeCollider (object path of its
/// RopeCollider). Until StartGame the gimmick has no gravity and ropes pass through it.
/// Main thread only.
class GimmickControllerBase : public engine::Component {
 public:
  void ReadFields(engine::FieldReader& reader) override;
  /// Gravity off, rope collider off, then OnInitialized().
  void Initialize();
  /// Gravity on, rope collider on.
  void StartGame();
  engine::Body* rigidbody() const { return rigidbody_.Get(); }

 protected:
  virtual void OnInitialized() {}

 private:
  engine::Ref<engine::Body> rigidbody_;
  engine::Ref<engine::RopeCollider> ropeCollider_;
};

}  // namespace Vorn
