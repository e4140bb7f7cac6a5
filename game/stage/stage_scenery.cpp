// StageScenery: building the pieces.
#include "game/stage/stage_scenery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/render/shape_renderer.h"
#include "engine/rope/rope_collider.h"

namespace Vorn {

namespace {

struct Look {
  engine::Color fill, outline, top;
};

Look LookOf(StageScenery::Kind kind) {
  switch (kind) {
    case StageScenery::Kind::Ground:
      return {engine::Color::Rgb(140, 201, 122), engine::Color::Rgb(94, 154, 79), engine::Color::Rgb(163, 217, 140)};
    case StageScenery::Kind::Ledge:
      return {engine::Color::Rgb(196, 150, 104), engine::Color::Rgb(133, 96, 63), engine::Color::Rgb(140, 201, 122)};
    case StageScenery::Kind::Wall:
      return {engine::Color::Rgb(149, 165, 186), engine::Color::Rgb(93, 109, 130), engine::Color::Rgb(170, 185, 204)};
    case StageScenery::Kind::Slope:
      return {engine::Color::Rgb(196, 150, 104), engine::Color::Rgb(133, 96, 63), engine::Color::Rgb(140, 201, 122)};
  }
  return {};
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// The same rule as the polygon collider's, checked here so a bad piece is skipped whole.
std::string StageScenery::SlopeProblem(std::vector<glm::vec2>& pts) {
  if (pts.size() < 3 || pts.size() > StageScenery::kMaxSlopePoints)
    return "must be 3 to " + std::to_string(StageScenery::kMaxSlopePoints) + " points [x, y], got " +
           std::to_string(pts.size());
  float area = 0.0f;
  for (size_t i = 0; i < pts.size(); ++i) area += Cross(pts[i], pts[(i + 1) % pts.size()]);
  if (std::abs(area) < 1e-4f) return "the points enclose no area";
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());
  for (size_t i = 0; i < pts.size(); ++i) {
    const glm::vec2 a = pts[i], b = pts[(i + 1) % pts.size()], c = pts[(i + 2) % pts.size()];
    if (Cross(b - a, c - b) < 0.0f) return "the polygon must be convex";
  }
  return {};
}

std::vector<WorldBox> StageScenery::DrawnBoxes(const std::vector<Piece>& pieces) {
  std::vector<WorldBox> out;
  out.reserve(pieces.size());
  int leftmost = -1, rightmost = -1;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    WorldBox b = WorldBox::Empty();
    if (p.kind == Kind::Slope) {
      for (glm::vec2 q : p.points) b = b.Union({p.position + q, p.position + q});
    } else {
      b = {p.position - 0.5f * p.size, p.position + 0.5f * p.size};
    }
    out.push_back(b);
    if (p.kind != Kind::Ground) continue;
    if (leftmost < 0 || b.min.x < out[leftmost].min.x) leftmost = static_cast<int>(i);
    if (rightmost < 0 || b.max.x > out[rightmost].max.x) rightmost = static_cast<int>(i);
  }
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].kind == Kind::Ground) out[i].min.y -= kDrawnApron;
  if (leftmost >= 0) out[leftmost].min.x -= kDrawnApron;
  if (rightmost >= 0) out[rightmost].max.x += kDrawnApron;
  return out;
}

float StageScenery::DeepestInside(const std::vector<Piece>& pieces, glm::vec2 a, glm::vec2 b, float clearance) {
  const glm::vec2 d = b - a;
  const float length = glm::length(d);
  if (length <= 2.0f * clearance) return 0.0f;
  // The part of the line that counts, as parameters along a->b.
  const float from = clearance / length, to = 1.0f - clearance / length;
  float deepest = 0.0f;
  std::vector<glm::vec2> poly;
  for (const Piece& p : pieces) {
    // A box is a polygon of four; both are counter-clockwise, the inside left of every edge.
    poly.clear();
    if (p.kind == Kind::Slope) {
      for (glm::vec2 q : p.points) poly.push_back(p.position + q);
    } else {
      const glm::vec2 h = 0.5f * p.size;
      poly = {p.position + glm::vec2(-h.x, -h.y), p.position + glm::vec2(h.x, -h.y), p.position + glm::vec2(h.x, h.y),
              p.position + glm::vec2(-h.x, h.y)};
    }
    if (poly.size() < 3) continue;
    // Inside a convex outline, the depth is the least distance to its edges' lines: concave along
    // the line, so a fine sampling finds its top.
    constexpr int kSamples = 64;
    for (int k = 0; k <= kSamples; ++k) {
      const glm::vec2 q = a + d * (from + (to - from) * static_cast<float>(k) / kSamples);
      float depth = std::numeric_limits<float>::max();
      for (size_t i = 0; i < poly.size() && depth > 0.0f; ++i) {
        const glm::vec2 e0 = poly[i], e1 = poly[(i + 1) % poly.size()];
        const glm::vec2 edge = e1 - e0;
        const float len = glm::length(edge);
        if (len <= 0.0f) continue;
        depth = std::min(depth, (edge.x * (q.y - e0.y) - edge.y * (q.x - e0.x)) / len);
      }
      if (depth < std::numeric_limits<float>::max()) deepest = std::max(deepest, depth);
    }
  }
  return deepest;
}

void StageScenery::ReadFields(engine::FieldReader& reader) {
  // Each piece keeps its own errors: a bad piece is left out, the stage still loads.
  auto pieces = reader.SeparateChildren("pieces");
  if (pieces.size() > static_cast<size_t>(kMaxSceneryPieces)) {
    reader.Fail("pieces", "lists " + std::to_string(pieces.size()) + " pieces; a stage has at most " +
                              std::to_string(kMaxSceneryPieces));
    return;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    engine::FieldReader& e = pieces[i];
    Piece p;
    p.name = e.String("name", "Piece" + std::to_string(i + 1));
    const std::string kind = e.String("kind");
    if (kind == "ground")
      p.kind = Kind::Ground;
    else if (kind == "ledge")
      p.kind = Kind::Ledge;
    else if (kind == "wall")
      p.kind = Kind::Wall;
    else if (kind == "slope")
      p.kind = Kind::Slope;
    else
      e.Fail("kind", "must be \"ground\", \"ledge\", \"wall\" or \"slope\"");
    if (p.kind == Kind::Slope) {
      p.position = e.Point("position");
      if (std::optional<std::vector<glm::vec2>> pts = e.PointList("points")) {
        p.points = std::move(*pts);
        if (const std::string why = SlopeProblem(p.points); !why.empty()) e.Fail("points", why);
      } else if (!e.Has("points")) {
        e.Fail("points", "must be 3 to 8 points [x, y]");
      }
    } else {
      if (!e.Has("position")) e.Fail("position", "must be [x, y]");
      p.position = e.Point("position");
      if (!e.Has("size")) e.Fail("size", "must be [w, h] with positive sides");
      p.size = e.Extent("size");
    }
    e.ReportUnread();
    if (e.Errors().empty()) {
      pieces_.push_back(std::move(p));
      continue;
    }
    std::string line;
    for (const std::string& why : e.Errors()) line += (line.empty() ? "" : "; ") + why;
    engine::Log::Error(line + " (piece skipped)");
  }
}

namespace {
// A slope is drawn as its polygon with grass on its upper edges.
void BuildSlope(engine::GameObject& go, const StageScenery::Piece& p, const Look& look) {
  auto* shape = go.AddComponent<engine::ShapeRenderer>();
  shape->SetKind(engine::ShapeKind::Polygon);
  shape->SetPoints(p.points);
  shape->SetColor(look.fill);
  shape->SetOutline(look.outline, 0.08f);
  shape->SetSortingOrder(2);
  // Grass along the edges that face up, where the character walks, like the blocks' top band.
  const size_t n = p.points.size();
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = p.points[i], b = p.points[(i + 1) % n];
    const glm::vec2 edge = b - a;
    const float len = glm::length(edge);
    // Counter-clockwise, the upper edges run right to left; the band sits just inside them.
    if (len <= 0.0f || edge.x / len > -0.5f) continue;
    engine::GameObject* grass = engine::GameObject::Create("Top", &go.GetTransform());
    auto* band = grass->AddComponent<engine::ShapeRenderer>();
    band->SetKind(engine::ShapeKind::Polyline);
    const glm::vec2 in = glm::vec2(-edge.y, edge.x) / len * 0.1f;
    band->SetPoints({a + in, b + in});
    band->SetThickness(0.2f);
    band->SetColor(look.top);
    band->SetSortingOrder(3);
  }
  go.AddComponent<engine::PolygonCollider>()->SetPoints(p.points);
  go.AddComponent<engine::RopeCollider>();
}
}  // namespace

void StageScenery::Awake() {
  if (pieces_.empty()) return;
  engine::GameObject* root = engine::GameObject::Create("Scenery", &GetTransform());
  const std::vector<WorldBox> drawn = DrawnBoxes(pieces_);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& p = pieces_[i];
    const Look look = LookOf(p.kind);
    engine::GameObject* go = engine::GameObject::Create(p.name, &root->GetTransform());
    go->GetTransform().SetLocalPosition({p.position, 0.0f});
    if (p.kind == Kind::Slope) {
      BuildSlope(*go, p, look);
      continue;
    }
    // The drawing may reach past the collider (grounds): it hangs from the piece as a child.
    const glm::vec2 size = drawn[i].size();
    engine::GameObject* fill = go;
    if (size != p.size) {
      fill = engine::GameObject::Create("Drawn", &go->GetTransform());
      fill->GetTransform().SetLocalPosition({drawn[i].center() - p.position, 0.0f});
    }
    auto* shape = fill->AddComponent<engine::ShapeRenderer>();
    shape->SetKind(engine::ShapeKind::RoundedRect);
    shape->SetSize(size);
    shape->SetCornerRadius(std::min(0.25f, 0.5f * std::min(size.x, size.y)));
    shape->SetColor(look.fill);
    shape->SetOutline(look.outline, 0.08f);
    shape->SetSortingOrder(2);
    // A lighter band along the top, where the character walks.
    if (p.size.y > 0.6f) {
      engine::GameObject* top = engine::GameObject::Create("Top", &fill->GetTransform());
      top->GetTransform().SetLocalPosition({0.0f, 0.5f * size.y - 0.2f, 0.0f});
      auto* band = top->AddComponent<engine::ShapeRenderer>();
      band->SetKind(engine::ShapeKind::RoundedRect);
      band->SetSize({std::max(0.1f, size.x - 0.16f), 0.28f});
      band->SetCornerRadius(0.12f);
      band->SetColor(look.top);
      band->SetSortingOrder(3);
    }
    go->AddComponent<engine::BoxCollider>()->SetSize(p.size);
    go->AddComponent<engine::RopeCollider>();
  }
}

}  // namespace Vorn
