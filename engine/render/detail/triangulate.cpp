// Ear clipping: O(n^2) per polygon, plenty for shapes of a few hundred points.
#include "engine/render/detail/triangulate.h"

#include <cmath>

namespace engine::detail {
namespace {

float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside or on the edge of triangle abc (given in positive orientation).
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float SignedArea2(std::span<const glm::vec2> points) {
  float a = 0;
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    const glm::vec2& p = points[i];
    const glm::vec2& q = points[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::vector<int> Triangulate(std::span<const glm::vec2> points) {
  std::vector<int> out;
  const int n = static_cast<int>(points.size());
  if (n < 3) return out;
  float area = SignedArea2(points);
  if (std::abs(area) < 1e-9f) return out;
  // Work on a positively oriented index ring so convexity is one sign test.
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = area > 0 ? i : n - 1 - i;
  out.reserve(static_cast<size_t>(n - 2) * 3);

  int i = 0;
  int sinceLastEar = 0;
  while (ring.size() > 3) {
    const int m = static_cast<int>(ring.size());
    int ip = ring[(i + m - 1) % m], ic = ring[i % m], in = ring[(i + 1) % m];
    glm::vec2 a = points[ip], b = points[ic], c = points[in];
    bool ear = Cross(a, b, c) > 0;
    if (ear) {
      for (int k = 0; k < m && ear; ++k) {
        int v = ring[k];
        if (v == ip || v == ic || v == in) continue;
        glm::vec2 p = points[v];
        // A vertex sitting exactly on a corner of the candidate (a self-touching outline) blocks
        // nothing; one inside or on an edge does.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) ear = false;
      }
    }
    // After a full lap without an ear the outline is degenerate: clip anyway so we terminate.
    if (ear || sinceLastEar >= m) {
      if (Cross(a, b, c) > 0) out.insert(out.end(), {ip, ic, in});
      ring.erase(ring.begin() + (i % m));
      sinceLastEar = 0;
      if (i >= static_cast<int>(ring.size())) i = 0;
    } else {
      i = (i + 1) % m;
      ++sinceLastEar;
    }
  }
  if (Cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 0) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace engine::detail
