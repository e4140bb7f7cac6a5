// Segment-versus-shape contacts: closest features when apart, least-push axis when the cores cross.
#include "engine/rope/detail/rope_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 Perp(glm::vec2 v) { return {-v.y, v.x}; }

// Two capsules (a circle is a capsule with a point core).
bool CoreContact(glm::vec2 c0, glm::vec2 c1, float shapeRadius, glm::vec2 a, glm::vec2 b, float r,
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
    n = len > 1e-9f ? Perp(seg / len) : glm::vec2(0, 1);
    if (glm::dot(n, onRope - (c0 + c1) * 0.5f) < 0.0f) n = -n;
  }
  out.t = s;
  out.normal = n;
  out.depth = reach - dist;
  out.shapePoint = onCore + n * shapeRadius;
  return true;
}

bool Inside(const ShapePrimitive& p, glm::vec2 q) {
  for (int i = 0; i < p.count; ++i)
    if (glm::dot(p.normals[i], q - p.vertices[i]) > 0.0f) return false;
  return true;
}

bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool PolygonContact(const ShapePrimitive& p, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out) {
  bool crossing = Inside(p, a) || Inside(p, b);
  for (int i = 0; i < p.count && !crossing; ++i)
    crossing = SegmentsCross(a, b, p.vertices[i], p.vertices[(i + 1) % p.count]);

  if (!crossing) {
    // Apart: the nearest edge decides.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < p.count; ++i) {
      glm::vec2 v0 = p.vertices[i], v1 = p.vertices[(i + 1) % p.count];
      float s, t;
      ClosestSegmentParams(a, b, v0, v1, s, t);
      glm::vec2 onRope = a + (b - a) * s;
      glm::vec2 onEdge = v0 + (v1 - v0) * t;
      glm::vec2 d = onRope - onEdge;
      float dist2 = glm::dot(d, d);
      if (dist2 < best) {
        best = dist2;
        out.t = s;
        out.shapePoint = onEdge;
        float dist = std::sqrt(dist2);
        out.normal = dist > 1e-7f ? d / dist : p.normals[i];
        out.depth = r - dist;
      }
    }
    return best < r * r;
  }

  // The cores cross: move the rope along whichever axis needs the least push.
  float bestPush = std::numeric_limits<float>::max();
  for (int i = 0; i < p.count; ++i) {
    glm::vec2 n = p.normals[i];
    float da = glm::dot(n, a - p.vertices[i]);
    float db = glm::dot(n, b - p.vertices[i]);
    float push = r - std::min(da, db);
    if (push < bestPush) {
      bestPush = push;
      out.normal = n;
      out.t = std::abs(da - db) < 1e-6f ? 0.5f : (da < db ? 0.0f : 1.0f);
      glm::vec2 onRope = a + (b - a) * out.t;
      out.shapePoint = onRope - n * glm::dot(n, onRope - p.vertices[i]);
    }
  }
  glm::vec2 seg = b - a;
  float len = glm::length(seg);
  if (len > 1e-9f) {
    glm::vec2 m = Perp(seg / len);
    for (float sign : {1.0f, -1.0f}) {
      glm::vec2 n = m * sign;
      // The rope must clear every vertex on its far side.
      float far = -std::numeric_limits<float>::max();
      int farIndex = 0;
      for (int j = 0; j < p.count; ++j) {
        float d = glm::dot(-n, p.vertices[j] - a);
        if (d > far) {
          far = d;
          farIndex = j;
        }
      }
      float push = far + r;
      if (push < bestPush) {
        bestPush = push;
        out.normal = n;
        out.t = std::clamp(glm::dot(p.vertices[farIndex] - a, seg) / (len * len), 0.0f, 1.0f);
        out.shapePoint = p.vertices[farIndex];
      }
    }
  }
  out.depth = bestPush;
  return true;
}

}  // namespace

void ClosestSegmentParams(glm::vec2 p1, glm::vec2 q1, glm::vec2 p2, glm::vec2 q2, float& s, float& t) {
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

bool FindSegmentContact(const ShapePrimitive& shape, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out) {
  switch (shape.kind) {
    case ShapePrimitive::Kind::Circle:
      return CoreContact(shape.a, shape.a, shape.radius, a, b, r, out);
    case ShapePrimitive::Kind::Capsule:
      return CoreContact(shape.a, shape.b, shape.radius, a, b, r, out);
    case ShapePrimitive::Kind::Polygon:
      return PolygonContact(shape, a, b, r, out);
  }
  return false;
}

}  // namespace engine::detail
