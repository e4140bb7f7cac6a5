// CircleCollider: one circle piece.
#include "engine/physics/circle_collider.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"

namespace engine {

void CircleCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  radius_ = reader.Length("radius", radius_);
}

void CircleCollider::SetRadius(float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius))
    throw ArgumentError("radius must be finite and greater than 0", "radius");
  radius_ = radius;
  Rebuild();
}

void CircleCollider::BuildShape(std::vector<ShapePrimitive>& out) const {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Circle;
  p.a = Offset();
  p.radius = radius_;
  out.push_back(p);
}

}  // namespace engine
