// Segment-versus-polygon contacts: closest edge when apart, least-push axis when the cores cross.
#include "engine/rope/detail/rope_contact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

glm::vec2 Perp(glm::vec2 v) { return {-v.y, v.x}; }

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

}  // namespace

bool PolygonSegmentContact(const ShapePrimitive& p, glm::vec2 a, glm::vec2 b, float r, SegmentContact& out) {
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

}  // namespace engine::detail
