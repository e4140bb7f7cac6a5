// Shape tessellation with a fringe: each edge fades from full alpha half a pixel inside to zero
// half a pixel outside, which reads as anti-aliasing on every SDL renderer, the software one included.
#include "engine/render/detail/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/detail/triangulate.h"

namespace engine::detail {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec2 Perp(glm::vec2 d) { return {-d.y, d.x}; }

glm::vec2 SafeNormalize(glm::vec2 v) {
  float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec2(0.0f);
}

glm::vec2 Unit(float angle) { return {std::cos(angle), std::sin(angle)}; }

}  // namespace

void SnapToPixels(Mesh& m) {
  for (auto& v : m.vertices) {
    v.position.x = std::floor(v.position.x + 0.5f);
    v.position.y = std::floor(v.position.y + 0.5f);
  }
  for (const auto& f : m.fringePoints) {
    SDL_Vertex& in = m.vertices[f.inside];
    SDL_Vertex& out = m.vertices[f.inside + 1];
    // Coverage falls off linearly with the distance outside the band's own edge line.
    auto ramp = [&](const SDL_Vertex& v) {
      return 0.5f - glm::dot(glm::vec2(v.position.x, v.position.y) - f.edge, f.normal);
    };
    float a = ramp(in), b = ramp(out);
    // A pixel between the two rounded vertices sees their mean; move any overshoot to the partner
    // so the mean survives clamping.
    if (a > 1) {
      b += a - 1;
      a = 1;
    }
    if (b < 0) {
      a += b;
      b = 0;
    }
    a = std::clamp(a, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    in.color.a = static_cast<Uint8>(a * f.alpha + 0.5f);
    out.color.a = static_cast<Uint8>(b * f.alpha + 0.5f);
  }
}

int CircleSegments(float radiusPx) {
  if (radiusPx <= 0.5f) return 8;
  // Chord sagitta r(1 - cos(pi/n)) below 0.15 px.
  float step = std::acos(std::max(-1.0f, 1.0f - 0.15f / radiusPx));
  int n = static_cast<int>(std::ceil(kPi / step));
  return std::clamp(n, 8, 512);
}

void AppendArc(std::vector<glm::vec2>& out, glm::vec2 center, float radius, float a0, float a1, int segments) {
  segments = std::max(segments, 1);
  for (int i = 0; i <= segments; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back(center + radius * Unit(a));
  }
}

void AddPolygon(Mesh& m, std::span<const glm::vec2> outline, std::span<const int> triangles, SDL_Color c) {
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  // Outward is to the right of each edge for a positive outline, to the left otherwise.
  const float side = SignedArea2(outline) > 0 ? 1.0f : -1.0f;
  std::vector<glm::vec2> normals(n), edgeNormal(n);  // edgeNormal[i]: edge i -> i+1
  for (int i = 0; i < n; ++i) edgeNormal[i] = -side * Perp(SafeNormalize(outline[(i + 1) % n] - outline[i]));
  for (int i = 0; i < n; ++i) {
    glm::vec2 dm = (edgeNormal[(i + n - 1) % n] + edgeNormal[i]) * 0.5f;
    float d2 = glm::dot(dm, dm);
    // Miter length 1/cos(half angle), capped so spikes do not shoot their fringe far out.
    if (d2 > 1e-6f) dm *= std::min(1.0f / d2, 4.0f);
    normals[i] = dm;
  }
  const int base = static_cast<int>(m.vertices.size());
  for (int i = 0; i < n; ++i) m.Add(outline[i] - normals[i] * 0.5f, c);
  for (int idx : triangles) m.solid.push_back(base + idx);
  // Each edge gets its own band vertices so that snapping can measure against that edge alone.
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int a = m.AddFringePoint(outline[i], normals[i], edgeNormal[i], c);
    int b = m.AddFringePoint(outline[j], normals[j], edgeNormal[i], c);
    m.AddFringeQuad(a, b);
  }
}

bool IsConvex(std::span<const glm::vec2> outline) {
  const size_t n = outline.size();
  if (n < 3) return false;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::abs(cross) < 1e-6f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

void AddConvex(Mesh& m, std::span<const glm::vec2> outline, SDL_Color c) {
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  if (m.vertices.empty()) {
    m.convexBegin = 0;
    m.convexCount = n;
  }
  // A zig-zag strip, not a fan: the software renderer scans each triangle's bounding box, and a
  // fan's triangles all reach from vertex 0 across the shape (a large disc cost its area times its
  // segment count). Any triangulation covers the same pixels once, so the picture is the same.
  std::vector<int> tris;
  tris.reserve(static_cast<size_t>(n - 2) * 3);
  int lo = 0, hi = n - 1;
  for (bool fromLow = true; hi - lo >= 2; fromLow = !fromLow) {
    if (fromLow) {
      tris.insert(tris.end(), {lo, lo + 1, hi});
      ++lo;
    } else {
      tris.insert(tris.end(), {lo, hi - 1, hi});
      --hi;
    }
  }
  AddPolygon(m, outline, tris, c);
}

void AddDisc(Mesh& m, glm::vec2 center, float radius, SDL_Color c) {
  if (radius <= 0) return;
  if (radius < 0.5f) {
    // Below a pixel across: a faint one-pixel dot keeps its coverage roughly right.
    c.a = static_cast<Uint8>(c.a * radius * 2.0f);
    radius = 0.5f;
  }
  const int n = CircleSegments(radius);
  std::vector<glm::vec2> pts;
  pts.reserve(n);
  for (int i = 0; i < n; ++i)
    pts.push_back(center + radius * Unit(2 * kPi * static_cast<float>(i) / static_cast<float>(n)));
  AddConvex(m, pts, c);
}

void AddRing(Mesh& m, glm::vec2 center, float innerRadius, float outerRadius, SDL_Color c) {
  if (outerRadius <= innerRadius || outerRadius <= 0) return;
  if (outerRadius - innerRadius < 1.0f) {
    // Thinner than a pixel: a one-pixel ring faded by its width.
    c.a = static_cast<Uint8>(c.a * (outerRadius - innerRadius));
    float mid = (innerRadius + outerRadius) * 0.5f;
    innerRadius = mid - 0.5f;
    outerRadius = mid + 0.5f;
  }
  const int n = CircleSegments(outerRadius);
  const int base = static_cast<int>(m.vertices.size());
  for (int i = 0; i < n; ++i) {
    glm::vec2 u = Unit(2 * kPi * static_cast<float>(i) / static_cast<float>(n));
    m.Add(center + u * (innerRadius + 0.5f), c);
    m.Add(center + u * (outerRadius - 0.5f), c);
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int a = base + 2 * i, b = base + 2 * j;
    m.solid.insert(m.solid.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  std::vector<int> in(n), out(n);
  for (int i = 0; i < n; ++i) {
    glm::vec2 u = Unit(2 * kPi * static_cast<float>(i) / static_cast<float>(n));
    in[i] = m.AddFringePoint(center + u * innerRadius, -u, c);
    out[i] = m.AddFringePoint(center + u * outerRadius, u, c);
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    m.AddFringeQuad(in[i], in[j]);
    m.AddFringeQuad(out[i], out[j]);
  }
}

void AddPolyline(Mesh& m, std::span<const glm::vec2> points, float halfWidth, SDL_Color c, bool closed) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return;
  if (n == 1) {
    AddDisc(m, points[0], halfWidth, c);
    return;
  }
  const int segs = closed ? n : n - 1;
  std::vector<glm::vec2> normal(segs);
  for (int k = 0; k < segs; ++k) normal[k] = Perp(SafeNormalize(points[(k + 1) % n] - points[k]));
  // A bend under 30 degrees is mitred: both segments share its vertices, so the strip has no seam
  // and the miter pokes out less than 4% of the width. Ends and sharper bends get a disc instead.
  std::vector<bool> mitred(n, false);
  std::vector<glm::vec2> miter(n);
  for (int i = 0; i < n; ++i) {
    if (!closed && (i == 0 || i == n - 1)) continue;
    glm::vec2 a = normal[(i + segs - 1) % segs], b = normal[i % segs];
    if (glm::dot(a, b) < 0.866f) continue;
    glm::vec2 mid = SafeNormalize(a + b);
    mitred[i] = true;
    miter[i] = mid / glm::dot(mid, b);
  }
  const float core = halfWidth - 0.5f;
  for (int k = 0; k < segs; ++k) {
    const int i = k, j = (k + 1) % n;
    const glm::vec2 pi = points[i], pj = points[j], nk = normal[k];
    const glm::vec2 oi = mitred[i] ? miter[i] : nk, oj = mitred[j] ? miter[j] : nk;
    int s = m.Add(pi - oi * core, c);
    m.Add(pj - oj * core, c);
    m.Add(pj + oj * core, c);
    m.Add(pi + oi * core, c);
    m.solid.insert(m.solid.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    for (float side : {-1.0f, 1.0f}) {
      glm::vec2 si = oi * side, sj = oj * side;
      int fa = m.AddFringePoint(pi + si * core, pi + si * (halfWidth + 0.5f), pi + si * halfWidth, nk * side, c);
      int fb = m.AddFringePoint(pj + sj * core, pj + sj * (halfWidth + 0.5f), pj + sj * halfWidth, nk * side, c);
      m.AddFringeQuad(fa, fb);
    }
  }
  for (int i = 0; i < n; ++i)
    if (!mitred[i]) AddDisc(m, points[i], halfWidth, c);
}

std::vector<glm::vec2> CleanPoints(std::span<const glm::vec2> points, bool closed) {
  std::vector<glm::vec2> out;
  out.reserve(points.size());
  for (glm::vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!out.empty() && glm::distance(out.back(), p) < 0.01f) continue;
    out.push_back(p);
  }
  if (closed && out.size() > 1 && glm::distance(out.front(), out.back()) < 0.01f) out.pop_back();
  return out;
}

}  // namespace engine::detail
