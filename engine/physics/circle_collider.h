// A circle collider.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A circle centred on offset; its radius scales with the larger of the x/y scales.
/// Registered as "CircleCollider".
class CircleCollider final : public Collider {
 public:
  std::string TypeName() const override { return "CircleCollider"; }
  /// Fields: radius (> 0; 0.5 unless set), and the Collider fields.
  void ReadFields(FieldReader& reader) override;

  float Radius() const { return radius_; }
  /// ArgumentError ("radius") unless finite and > 0.
  void SetRadius(float radius);

 protected:
  void BuildShape(std::vector<ShapePrimitive>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
