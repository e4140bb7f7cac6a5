// A rectangle collider.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// An axis-aligned box in its object's frame, centred on offset. Registered as "BoxCollider".
class BoxCollider final : public Collider {
 public:
  std::string TypeName() const override { return "BoxCollider"; }
  /// Fields: size [w, h] (both > 0; [1, 1] unless set), and the Collider fields.
  void ReadFields(FieldReader& reader) override;

  glm::vec2 Size() const { return size_; }
  /// ArgumentError ("size") unless both sides are finite and > 0.
  void SetSize(glm::vec2 size);

 protected:
  void BuildShape(std::vector<ShapePrimitive>& out) const override;

 private:
  glm::vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
