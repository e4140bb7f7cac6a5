// A convex polygon collider.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A convex polygon of 3 to 8 points in its object's frame, shifted by offset.
/// Registered as "PolygonCollider".
class PolygonCollider final : public Collider {
 public:
  std::string TypeName() const override { return "PolygonCollider"; }
  /// Fields: points [[x, y], ...] (3..8, convex, either winding), and the Collider fields.
  void ReadFields(FieldReader& reader) override;

  const std::vector<glm::vec2>& Points() const { return points_; }
  /// ArgumentError ("points") unless 3..8 finite points forming a convex polygon with area.
  void SetPoints(std::vector<glm::vec2> points);

 protected:
  void BuildShape(std::vector<ShapePrimitive>& out) const override;

 private:
  std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
};

}  // namespace engine
