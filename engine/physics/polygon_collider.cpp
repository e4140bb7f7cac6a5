// PolygonCollider: one convex polygon piece, checked when it is set.
#include "engine/physics/polygon_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/physics/detail/shape_math.h"

namespace engine {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

/// Empty when the points make a valid polygon (then turned counter-clockwise), else the reason.
std::string Normalise(std::vector<glm::vec2>& pts) {
  if (pts.size() < 3 || pts.size() > static_cast<size_t>(ShapePrimitive::kMaxVertices))
    return "needs 3 to 8 points, got " + std::to_string(pts.size());
  for (auto& p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "every point must be finite";
  float area = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
  if (std::abs(area) < 1e-8f) return "the points enclose no area";
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  for (size_t i = 0; i < pts.size(); ++i) {
    glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
    if (Cross(b - a, c - b) < 0.0f) return "the polygon must be convex";
  }
  return {};
}

}  // namespace

void PolygonCollider::ReadFields(FieldReader& reader) {
  Collider::ReadFields(reader);
  auto read = reader.PointList("points");
  if (!read) return;  // not given, or the reader has named the fault
  std::vector<glm::vec2> pts = std::move(*read);
  std::string why = Normalise(pts);
  if (!why.empty()) {
    reader.Fail("points", why);
    return;
  }
  points_ = std::move(pts);
}

void PolygonCollider::SetPoints(std::vector<glm::vec2> points) {
  std::string why = Normalise(points);
  if (!why.empty()) throw ArgumentError(why, "points");
  points_ = std::move(points);
  Rebuild();
}

void PolygonCollider::BuildShape(std::vector<ShapePrimitive>& out) const {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Polygon;
  p.count = static_cast<int>(points_.size());
  for (int i = 0; i < p.count; ++i) p.vertices[i] = points_[i] + Offset();
  detail::ComputeNormals(p);
  out.push_back(p);
}

}  // namespace engine
