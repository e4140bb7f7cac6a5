// StageViews: the reach of the camera's views, the scenery they need, the title's framing.
#include "game/stage/stage_views.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/shape_renderer.h"
#include "game/stage/camera_manager.h"

namespace Vorn {

namespace {

// Measures what the stage camera shows and fits views to it. One part walks an object tree and
// joins the visible shapes into a world box; another compares the reach of the opening and goal
// views with the drawn scenery and words each uncovered side; the last picks a camera height and
// zoom that bring a content box into a free screen area. WorldBox carries the data between them,
// and an inverted box means nothing was found. No state is kept between calls.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// A shape's extent in its object's units, outline included.
WorldBox LocalBox(const engine::ShapeRenderer& shape) {
  const float edge = 0.5f * shape.OutlineWidth();
  switch (shape.Kind()) {
    case engine::ShapeKind::Circle:
      return WorldBox{glm::vec2(-shape.Radius()), glm::vec2(shape.Radius())}.Grown(edge);
    case engine::ShapeKind::Rect:
    case engine::ShapeKind::RoundedRect:
      return WorldBox{-0.5f * shape.Size(), 0.5f * shape.Size()}.Grown(edge);
    case engine::ShapeKind::Polygon:
    case engine::ShapeKind::Polyline: {
      WorldBox b = WorldBox::Empty();
      for (glm::vec2 p : shape.Points()) b = b.Union({p, p});
      // Must return before growing: the empty box runs from 1 to -1, so a margin of 1 or more
      // would make it look real.
      if (b.IsEmpty()) return b;
      return b.Grown(edge + (shape.Kind() == engine::ShapeKind::Polyline ? 0.5f * shape.Thickness() : 0.0f));
    }
  }
  return WorldBox::Empty();
}

void AddShapes(const engine::GameObject& go, WorldBox& box) {
  // Returning here drops the whole subtree. Scenery is matched by object name; its grounds are
  // drawn 100 units past their colliders and would swamp the content box.
  if (!go.IsActiveInHierarchy() || go.Name() == "Scenery") return;
  for (const engine::ShapeRenderer* shape : go.GetComponents<engine::ShapeRenderer>()) {
    if (!shape->IsEnabled() || shape->FillsScreen()) continue;
    const WorldBox local = LocalBox(*shape);
    if (local.IsEmpty()) continue;
    const glm::mat4 m = go.GetTransform().LocalToWorldMatrix();
    // Under rotation any corner may become the extreme one, so all four are transformed. The
    // result can exceed the shape: a circle of radius 1 turned 45 degrees reaches 1.41.
    for (glm::vec2 corner : {local.min, local.max, glm::vec2(local.min.x, local.max.y), glm::vec2(local.max.x, local.min.y)}) {
      const glm::vec2 w(m * glm::vec4(corner, 0.0f, 1.0f));
      box = box.Union({w, w});
    }
  }
  for (const engine::Transform* child : go.GetTransform().Children()) AddShapes(child->GetGameObject(), box);
}

}  // namespace

WorldBox StageContentBounds(const engine::GameObject& stage, const engine::GameObject* player) {
  WorldBox box = WorldBox::Empty();
  AddShapes(stage, box);
  if (player) AddShapes(*player, box);
  return box;
}

WorldBox WorldBox::Union(const WorldBox& o) const {
  // Empty boxes are sorted out first, since their corners would count as real: 5..6 joined with
  // 1..-1 would give 1..6.
  if (o.IsEmpty()) return *this;
  if (IsEmpty()) return o;
  return {glm::min(min, o.min), glm::max(max, o.max)};
}

WorldBox StageViews::Reach(glm::vec2 focus, float zoom) {
  // Narrower than the reference, the width stays and the height grows; wider, the reverse. So
  // the narrowest shape reaches highest and lowest, the widest farthest to the sides.
  const float halfHeight = CameraManager::FittedOrthoSize(zoom, kNarrowestAspect);
  // Height comes from the narrowest shape and width from the widest, so no single screen shows the
  // whole box. At zoom 10 it reaches at least 21.66 to each side.
  const float halfWidth = std::max(zoom * CameraManager::kReferenceAspect, zoom * kWidestAspect);
  return {focus - glm::vec2(halfWidth, halfHeight), focus + glm::vec2(halfWidth, halfHeight)};
}

std::vector<std::string> SceneryViewProblems(const std::vector<WorldBox>& drawn, std::optional<glm::vec2> goal) {
  WorldBox scenery = WorldBox::Empty();
  // Merged into one box, so the tests below concern the scenery's outer edges, not spaces between
  // pieces.
  for (const WorldBox& b : drawn) scenery = scenery.Union(b);
  if (scenery.IsEmpty()) return {"no scenery: every view shows bare sky below the stage"};
  struct View {
    const char* name;
    WorldBox reach;
  };
  // Tested at 18 rather than the opening 12, because the title may widen the view that far.
  std::vector<View> views{{"the first view", StageViews::Reach({0.0f, 0.0f}, StageViews::kTitleMaxZoom)}};
  if (goal) views.push_back({"the goal zoom", StageViews::Reach(*goal, StageViews::kGoalZoom)});
  std::vector<std::string> out;
  // The sky above is the backdrop's; only the sides and the bottom need scenery.
  for (const View& v : views) {
    const std::string head = std::string(v.name) + " shows past the scenery ";
    if (v.reach.min.x < scenery.min.x)
      out.push_back(head + "on the left, to x " + Number(v.reach.min.x) + "; the scenery is drawn to x " +
                    Number(scenery.min.x));
    if (v.reach.max.x > scenery.max.x)
      out.push_back(head + "on the right, to x " + Number(v.reach.max.x) + "; the scenery is drawn to x " +
                    Number(scenery.max.x));
    if (v.reach.min.y < scenery.min.y)
      out.push_back(head + "below, to y " + Number(v.reach.min.y) + "; the scenery is drawn to y " +
                    Number(scenery.min.y));
  }
  return out;
}

TitleFrame TitleFraming(const WorldBox& content, const WorldBox& freeRect, glm::vec2 screen, glm::vec2 focus,
                        float halfHeight, float maxHalfHeight) {
  const TitleFrame same{focus, halfHeight};
  // Keeps the divisions below valid; with nothing to fit, the view stays as it was.
  if (content.IsEmpty() || freeRect.IsEmpty() || screen.y <= 0.0f || halfHeight <= 0.0f) return same;
  const glm::vec2 middle = screen * 0.5f;
  auto toScreen = [&](glm::vec2 world, glm::vec2 f, float ppu) { return middle + (world - f) * ppu; };
  // Pixels per world unit: 750 pixels at half-height 12 give 31.25. A smaller value means zoomed
  // out.
  const float ppu0 = screen.y / (2.0f * halfHeight);
  const glm::vec2 lo = toScreen(content.min, focus, ppu0), hi = toScreen(content.max, focus, ppu0);
  if (lo.x >= freeRect.min.x && lo.y >= freeRect.min.y && hi.x <= freeRect.max.x && hi.y <= freeRect.max.y)
    return same;
  // Pixels per unit that fit the content's height into the free band, and its sides (the camera
  // keeps its x) into the free width.
  float ppu = std::min(ppu0, freeRect.size().y / std::max(content.size().y, 1e-3f));
  // A side limits the zoom only if content lies beyond the focus there, which also keeps the
  // divisor positive. With 600 free pixels and 24 units, at most 25 pixels per unit fit.
  if (content.max.x > focus.x) ppu = std::min(ppu, (freeRect.max.x - middle.x) / (content.max.x - focus.x));
  if (content.min.x < focus.x) ppu = std::min(ppu, (middle.x - freeRect.min.x) / (focus.x - content.min.x));
  // Applied last, so the zoom-out limit wins even if content still overflows. It also keeps the
  // scale positive when the free area lies wholly to one side of the screen's middle.
  ppu = std::max(ppu, screen.y / (2.0f * std::max(maxHalfHeight, halfHeight)));
  // The content's middle on the free band's middle.
  const float y = content.center().y - (freeRect.center().y - middle.y) / ppu;
  // At 25 pixels per unit, a free middle 100 pixels below the screen's puts the camera 4 units
  // above the content's middle; 750 pixels then give half-height 15.
  return {{focus.x, y}, screen.y / (2.0f * ppu)};
}

}  // namespace Vorn
