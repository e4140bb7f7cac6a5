// CapsuleCollider: a core segment with a radius.
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/physics/detail/shape_math.h"

namespace engine {
void CapsuleCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  ReadPositiveSize(reader, size_);
  std::string dir = reader.String("direction", "vertical");
  if (dir == "vertical")
    direction_ = CapsuleDirection::Vertical;
  else if (dir == "horizontal")
    direction_ = CapsuleDirection::Horizontal;
  else
    reader.Fail("direction", "expected \"vertical\" or \"horizontal\", got \"" + dir + "\"");
}

void CapsuleCollider::SetSize(glm::vec2 size) {
  if (!detail::IsPositiveSize(size)) throw ArgumentError("both sides must be finite and greater than 0", "size");
  size_ = size;
  Rebuild();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  Rebuild();
}

void CapsuleCollider::BuildShape(std::vector<ShapePrimitive>& out) const {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Capsule;
  bool vertical = direction_ == CapsuleDirection::Vertical;
  float across = vertical ? size_.x : size_.y;
  float along = vertical ? size_.y : size_.x;
  p.radius = across * 0.5f;
  // A capsule shorter than it is wide is a circle; keep a tiny core so the axis stays known.
  float half = std::max(along * 0.5f - p.radius, 1e-4f);
  glm::vec2 axis = vertical ? glm::vec2(0, 1) : glm::vec2(1, 0);
  p.a = Offset() - axis * half;
  p.b = Offset() + axis * half;
  out.push_back(p);
}

}  // namespace engine
