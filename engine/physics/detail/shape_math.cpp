// Geometry helpers over ShapePrimitive.
#include "engine/physics/detail/shape_math.h"

#include <algorithm>

namespace engine::detail {
namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void ComputeNormals(ShapePrimitive& p) {
  for (int i = 0; i < p.count; ++i) {
    glm::vec2 e = p.vertices[(i + 1) % p.count] - p.vertices[i];
    float len = glm::length(e);
    p.normals[i] = len > 0.0f ? glm::vec2(e.y, -e.x) / len : glm::vec2(0.0f);
  }
}

float PolygonArea(const ShapePrimitive& p) {
  float a = 0.0f;
  for (int i = 0; i < p.count; ++i) a += Cross(p.vertices[i], p.vertices[(i + 1) % p.count]);
  return 0.5f * a;
}

glm::vec2 PolygonCentroid(const ShapePrimitive& p) {
  glm::vec2 c(0.0f);
  for (int i = 0; i < p.count; ++i) c += p.vertices[i];
  return p.count ? c / static_cast<float>(p.count) : c;
}

bool Contains(const ShapePrimitive& p, glm::vec2 q) {
  switch (p.kind) {
    case ShapePrimitive::Kind::Circle:
      return glm::dot(q - p.a, q - p.a) <= p.radius * p.radius;
    case ShapePrimitive::Kind::Capsule: {
      glm::vec2 ab = p.b - p.a;
      float l2 = glm::dot(ab, ab);
      float t = l2 > 0.0f ? std::clamp(glm::dot(q - p.a, ab) / l2, 0.0f, 1.0f) : 0.0f;
      glm::vec2 d = q - (p.a + ab * t);
      return glm::dot(d, d) <= p.radius * p.radius;
    }
    case ShapePrimitive::Kind::Polygon:
      for (int i = 0; i < p.count; ++i)
        if (glm::dot(p.normals[i], q - p.vertices[i]) > 0.0f) return false;
      return p.count >= 3;
  }
  return false;
}

std::pair<glm::vec2, glm::vec2> Bounds(const ShapePrimitive& p, const Pose2D& pose) {
  glm::vec2 lo, hi;
  if (p.kind == ShapePrimitive::Kind::Polygon) {
    lo = hi = pose.Apply(p.vertices[0]);
    for (int i = 1; i < p.count; ++i) {
      glm::vec2 v = pose.Apply(p.vertices[i]);
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    return {lo, hi};
  }
  glm::vec2 a = pose.Apply(p.a);
  glm::vec2 b = p.kind == ShapePrimitive::Kind::Capsule ? pose.Apply(p.b) : a;
  glm::vec2 r(p.radius);
  return {glm::min(a, b) - r, glm::max(a, b) + r};
}

}  // namespace engine::detail
