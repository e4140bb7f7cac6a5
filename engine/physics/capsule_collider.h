// A capsule collider: a rectangle with round ends.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CapsuleDirection { Vertical, Horizontal };

/// A capsule fitting a size [w, h] box centred on offset, round at the ends of its long axis
/// (direction). Registered as "CapsuleCollider".
class CapsuleCollider final : public Collider {
 public:
  std::string TypeName() const override { return "CapsuleCollider"; }
  /// Fields: size [w, h] (both > 0; [0.5, 1] unless set), direction ("vertical", "horizontal"),
  /// and the Collider fields.
  void ReadFields(FieldReader& reader) override;

  glm::vec2 Size() const { return size_; }
  /// ArgumentError ("size") unless both sides are finite and > 0.
  void SetSize(glm::vec2 size);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

 protected:
  void BuildShape(std::vector<ShapePrimitive>& out) const override;

 private:
  glm::vec2 size_{0.5f, 1.0f};
  CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

}  // namespace engine
