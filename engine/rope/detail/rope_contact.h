// Internal: contact between one rope segment (a capsule) and one collider piece.
#pragma once

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/physics/collider_shape.h"

namespace engine::detail {

/// Where a rope segment a..b of radius r overlaps a shape, all in the shape's frame.
struct SegmentContact {
  float t = 0.0f;                ///< point along the segment (0 at a, 1 at b)
  glm::vec2 normal{0.0f, 1.0f};  ///< unit, from the shape towards the rope
  float depth = 0.0f;            ///< how far the rope must move along normal to just touch
  glm::vec2 shapePoint{0.0f};    ///< the touched point on the shape's surface
};

/// Closest points between segments p1..q1 and p2..q2: parameters s (on the first) and t.
inline void ClosestSegmentParams(glm::vec2 p1, glm::vec2 q1, glm::vec2 p2, glm::vec2 q2, float& s, float& t) {
  // After Ericson, Real-Time Collision Detection, 5.1.9.
  glm::vec2 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  const float eps = 1e-12f;
  if (a <= eps && e <= eps) {
    s = t = 0.0f;
    return;
  }
  if (a <= eps) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  float c = glm::dot(d1, r);
  if (e <= eps) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  float b = glm::dot(d1, d2);
  float denom = a * e - b * b;
  s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

/// A segment's capsule against a polygon.
bool PolygonSegmentContact(const ShapePrimitive& shape, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out);

// Two capsules (a circle is a capsule with a point core).
inline bool CoreContact(glm::vec2 c0, glm::vec2 c1, float shapeRadius, glm::vec2 a, glm::vec2 b, float r,
                        SegmentContact& out) {
  float s, t;
  ClosestSegmentParams(a, b, c0, c1, s, t);
  glm::vec2 onRope = a + (b - a) * s;
  glm::vec2 onCore = c0 + (c1 - c0) * t;
  glm::vec2 d = onRope - onCore;
  float dist2 = glm::dot(d, d);
  float reach = shapeRadius + r;
  if (dist2 >= reach * reach) return false;
  float dist = std::sqrt(dist2);
  glm::vec2 n;
  if (dist > 1e-6f) {
    n = d / dist;
  } else {
    // The cores cross: push across the rope, away from the shape's middle.
    glm::vec2 seg = b - a;
    float len = glm::length(seg);
    if (len > 1e-9f) {
      const glm::vec2 u = seg / len;
      n = glm::vec2(-u.y, u.x);
    } else {
      n = glm::vec2(0, 1);
    }
    if (glm::dot(n, onRope - (c0 + c1) * 0.5f) < 0.0f) n = -n;
  }
  out.t = s;
  out.normal = n;
  out.depth = reach - dist;
  out.shapePoint = onCore + n * shapeRadius;
  return true;
}

/// True when the segment's capsule overlaps the shape; fills out then. Here, so that the rope's
/// contact loop, which meets most pairs only to find them apart, runs it without a call.
inline bool FindSegmentContact(const ShapePrimitive& shape, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out) {
  switch (shape.kind) {
    case ShapePrimitive::Kind::Circle:
      return CoreContact(shape.a, shape.a, shape.radius, a, b, r, out);
    case ShapePrimitive::Kind::Capsule:
      return CoreContact(shape.a, shape.b, shape.radius, a, b, r, out);
    case ShapePrimitive::Kind::Polygon:
      return PolygonSegmentContact(shape, a, b, r, out);
  }
  return false;
}

}  // namespace engine::detail
