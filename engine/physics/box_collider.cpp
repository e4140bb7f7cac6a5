// BoxCollider: a rectangle as one polygon piece.
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/physics/detail/shape_math.h"

namespace engine {
void BoxCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  ReadPositiveSize(reader, size_);
}

void BoxCollider::SetSize(glm::vec2 size) {
  if (!detail::IsPositiveSize(size)) throw ArgumentError("both sides must be finite and greater than 0", "size");
  size_ = size;
  Rebuild();
}

void BoxCollider::BuildShape(std::vector<ShapePrimitive>& out) const {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Polygon;
  p.count = 4;
  glm::vec2 h = size_ * 0.5f, c = Offset();
  p.vertices[0] = c + glm::vec2(-h.x, -h.y);
  p.vertices[1] = c + glm::vec2(h.x, -h.y);
  p.vertices[2] = c + glm::vec2(h.x, h.y);
  p.vertices[3] = c + glm::vec2(-h.x, h.y);
  detail::ComputeNormals(p);
  out.push_back(p);
}

}  // namespace engine
