// StageScenery: building the pieces.
#include "game/stage/stage_scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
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
  }
  return {};
}

bool ReadVec2(const nlohmann::json& v, glm::vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

void StageScenery::ReadFields(engine::FieldReader& reader) {
  const nlohmann::json& v = reader.Json("pieces");
  if (v.is_null()) return;
  if (!v.is_array()) {
    reader.Fail("pieces", "expected a list of pieces");
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& e = v[i];
    const std::string where = "piece " + std::to_string(i) + ": ";
    Piece p;
    p.name = "Piece" + std::to_string(i + 1);
    if (!e.is_object()) {
      reader.Fail("pieces", where + "expected an object");
      continue;
    }
    bool ok = true;
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "name" && it.key() != "kind" && it.key() != "position" && it.key() != "size") {
        reader.Fail("pieces", where + "unknown key '" + it.key() + "'");
        ok = false;
      }
    if (e.contains("name")) {
      if (e["name"].is_string())
        p.name = e["name"].get<std::string>();
      else
        ok = false, reader.Fail("pieces", where + "name must be a string");
    }
    const std::string kind = e.contains("kind") && e["kind"].is_string() ? e["kind"].get<std::string>() : "";
    if (kind == "ground")
      p.kind = Kind::Ground;
    else if (kind == "ledge")
      p.kind = Kind::Ledge;
    else if (kind == "wall")
      p.kind = Kind::Wall;
    else
      ok = false, reader.Fail("pieces", where + "kind must be \"ground\", \"ledge\" or \"wall\"");
    if (!e.contains("position") || !ReadVec2(e["position"], p.position))
      ok = false, reader.Fail("pieces", where + "position must be [x, y]");
    if (!e.contains("size") || !ReadVec2(e["size"], p.size) || p.size.x <= 0 || p.size.y <= 0)
      ok = false, reader.Fail("pieces", where + "size must be [w, h] with positive sides");
    if (ok) pieces_.push_back(p);
  }
}

void StageScenery::Awake() {
  if (pieces_.empty()) return;
  engine::GameObject* root = engine::GameObject::Create("Scenery", &transform());
  for (const Piece& p : pieces_) {
    const Look look = LookOf(p.kind);
    engine::GameObject* go = engine::GameObject::Create(p.name, &root->transform());
    go->transform().SetLocalPosition({p.position, 0.0f});
    auto* shape = go->AddComponent<engine::ShapeRenderer>();
    shape->SetKind(engine::ShapeKind::RoundedRect);
    shape->SetSize(p.size);
    shape->SetCornerRadius(std::min(0.25f, 0.5f * std::min(p.size.x, p.size.y)));
    shape->SetColor(look.fill);
    shape->SetOutline(look.outline, 0.08f);
    shape->SetSortingOrder(2);
    // A lighter band along the top, where the character walks.
    if (p.size.y > 0.6f) {
      engine::GameObject* top = engine::GameObject::Create("Top", &go->transform());
      top->transform().SetLocalPosition({0.0f, 0.5f * p.size.y - 0.2f, 0.0f});
      auto* band = top->AddComponent<engine::ShapeRenderer>();
      band->SetKind(engine::ShapeKind::RoundedRect);
      band->SetSize({std::max(0.1f, p.size.x - 0.16f), 0.28f});
      band->SetCornerRadius(0.12f);
      band->SetColor(look.top);
      band->SetSortingOrder(3);
    }
    go->AddComponent<engine::BoxCollider>()->SetSize(p.size);
    go->AddComponent<engine::RopeCollider>();
  }
}

}  // namespace Vorn
