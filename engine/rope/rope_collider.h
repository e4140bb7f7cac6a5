// Makes a physics collider solid for ropes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Collider;

/// While enabled, ropes collide with its collider (the object's first Collider unless set).
/// Contacts push both ways: dynamic bodies feel the rope. Triggers are ignored. A rope does not
/// collide with a collider that contains one of its attachment points (the pin it hangs on).
/// Registered as "RopeCollider". Main thread only.
class RopeCollider final : public Component {
 public:
  ~RopeCollider() override;
  std::string TypeName() const override { return "RopeCollider"; }
  /// Fields: collider (object path; optional, else the first Collider on this object).
  void ReadFields(FieldReader& reader) override;

  /// The collider ropes touch; null when none.
  Collider* GetCollider() const;
  void SetCollider(Collider* collider);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Collider> collider_;
  bool explicit_ = false;
};

}  // namespace engine
