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

}  // namespace

void StageScenery::ReadFields(engine::FieldReader& reader) {
  const auto pieces = reader.Children("pieces");
  for (size_t i = 0; i < pieces.size(); ++i) {
    engine::FieldReader e = pieces[i];
    const size_t before = reader.errors().size();
    Piece p;
    p.name = e.String("name", "Piece" + std::to_string(i + 1));
    const std::string kind = e.String("kind");
    if (kind == "ground")
      p.kind = Kind::Ground;
    else if (kind == "ledge")
      p.kind = Kind::Ledge;
    else if (kind == "wall")
      p.kind = Kind::Wall;
    else
      e.Fail("kind", "must be \"ground\", \"ledge\" or \"wall\"");
    if (!e.Has("position")) e.Fail("position", "must be [x, y]");
    p.position = e.Vec2("position");
    if (!e.Has("size")) e.Fail("size", "must be [w, h] with positive sides");
    p.size = e.Vec2("size");
    if (e.Has("size") && (p.size.x <= 0 || p.size.y <= 0)) e.Fail("size", "must be [w, h] with positive sides");
    e.ReportUnread();
    if (reader.errors().size() == before) pieces_.push_back(p);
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
