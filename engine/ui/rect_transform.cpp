// RectTransform: the anchor maths, the layout step and the point conversions.
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/node_cache.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
  Transform* p = GetTransform().Parent();
  return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  for (Transform* t = &GetTransform(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  glm::vec2 s = toScreenScale_;
  return {s.x != 0 ? (screen.x - toScreenOffset_.x) / s.x : 0.0f,
          s.y != 0 ? (screen.y - toScreenOffset_.y) / s.y : 0.0f};
}

void RectTransform::Layout(const UiRect& parentLocal, glm::vec2 parentOffset, glm::vec2 parentScale) {
  const glm::vec2 psize = parentLocal.Size();
  const glm::vec2 amin = parentLocal.min + anchorMin_ * psize;
  const glm::vec2 amax = parentLocal.min + anchorMax_ * psize;
  const glm::vec2 size = (amax - amin) + sizeDelta_;
  pivotPosition_ = amin + (amax - amin) * pivot_ + anchoredPosition_;
  localRect_.min = pivotPosition_ - size * pivot_;
  localRect_.max = localRect_.min + size;
  // Children live in this element's units: the parent's, scaled about the pivot. Their origin is
  // the bottom-left of this rectangle so that anchors (0, 0) mean this element's corner.
  const glm::vec2 scaleToScreen = parentScale * localScale_;
  const glm::vec2 pivotOnScreen = parentOffset + parentScale * pivotPosition_;
  toScreenScale_ = scaleToScreen;
  toScreenOffset_ = pivotOnScreen - scaleToScreen * (size * pivot_);
  screenRect_.min = toScreenOffset_;
  screenRect_.max = toScreenOffset_ + scaleToScreen * size;
  // A negative scale mirrors; keep min below max so hit tests still work.
  UiRect r = screenRect_;
  screenRect_.min = glm::min(r.min, r.max);
  screenRect_.max = glm::max(r.min, r.max);
}

void RectTransform::LayoutAsRoot(glm::vec2 size, float scale) {
  localRect_ = {{0, 0}, size};
  pivotPosition_ = size * pivot_;
  toScreenScale_ = glm::vec2(scale);
  toScreenOffset_ = {0, 0};
  screenRect_ = {{0, 0}, size * scale};
}

void RectTransform::ReadFields(FieldReader& reader) {
  anchorMin_ = ui_fields::UnitVec2(reader, "anchorMin", anchorMin_);
  anchorMax_ = ui_fields::UnitVec2(reader, "anchorMax", anchorMax_);
  if (anchorMin_.x > anchorMax_.x || anchorMin_.y > anchorMax_.y)
    reader.Fail("anchorMax", "must not be below anchorMin on either axis");
  pivot_ = ui_fields::FiniteVec2(reader, "pivot", pivot_);
  anchoredPosition_ = ui_fields::FiniteVec2(reader, "anchoredPosition", anchoredPosition_);
  sizeDelta_ = ui_fields::FiniteVec2(reader, "sizeDelta", sizeDelta_);
  // With point anchors sizeDelta is the size itself; stretched anchors may take negative insets.
  if ((anchorMin_.x == anchorMax_.x && sizeDelta_.x < 0) || (anchorMin_.y == anchorMax_.y && sizeDelta_.y < 0))
    reader.Fail("sizeDelta", "must not be negative where the anchors meet (it is the size)");
  localScale_ = ui_fields::FiniteVec2(reader, "localScale", localScale_);
}

namespace ui_detail {

const NodeCache& Node(const RectTransform& rect) {
  if (!rect.node_) rect.node_ = std::make_shared<NodeCache>();
  NodeCache& n = *rect.node_;
  const auto& comps = rect.GetGameObject().Components();
  bool same = comps.size() == n.seen.size();
  for (size_t i = 0; same && i < comps.size(); ++i) same = comps[i].get() == n.seen[i];
  if (same) return n;
  n = NodeCache{};
  for (auto& c : comps) {
    n.seen.push_back(c.get());
    if (auto* g = dynamic_cast<Graphic*>(c.get())) n.graphics.push_back(g);
    if (auto* v = dynamic_cast<VerticalLayoutGroup*>(c.get()); v && !n.group) n.group = v;
    if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && !n.scroll) n.scroll = s;
    if (auto* k = dynamic_cast<Canvas*>(c.get()); k && !n.canvas) n.canvas = k;
  }
  return n;
}

const std::vector<RectTransform*>& ChildRects(const RectTransform& rect) {
  NodeCache& n = const_cast<NodeCache&>(Node(rect));
  const auto& kids = rect.GetTransform().Children();
  bool same = kids.size() == n.children.size();
  for (size_t i = 0; same && i < kids.size(); ++i) {
    const auto& c = n.children[i];
    const auto& comps = kids[i]->GetGameObject().Components();
    same =
        c.transform == kids[i] && c.componentCount == comps.size() && (c.rect ? comps[c.index].get() == c.rect : true);
  }
  if (same) return n.childRects;
  n.children.clear();
  n.childRects.clear();
  for (Transform* t : kids) {
    const auto& comps = t->GetGameObject().Components();
    NodeCache::Child c{t, comps.size(), 0, nullptr};
    for (size_t k = 0; k < comps.size(); ++k)
      if (auto* r = dynamic_cast<RectTransform*>(comps[k].get())) {
        c.index = k;
        c.rect = r;
        break;
      }
    n.children.push_back(c);
    if (c.rect) n.childRects.push_back(c.rect);
  }
  return n.childRects;
}

}  // namespace ui_detail

namespace RectTransformUtility {

glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world) {
  if (!camera) return {world.x, world.y};
  return glm::vec2(camera->WorldToScreenPoint(world));
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec2* localPoint) {
  glm::vec2 point = screenPoint;
  if (camera) {
    // A screen-space-camera canvas lies on a plane in front of its camera that fills the view, so
    // the camera maps screen points onto it one to one; go through the camera anyway so a point
    // behind it (non-finite after the round trip) is refused.
    glm::vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f});
    point = glm::vec2(camera->WorldToScreenPoint(world));
  }
  glm::vec2 s = rect.ScreenScale();
  if (s.x == 0 || s.y == 0 || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  const glm::vec2 local = rect.ScreenToLocal(point);
  const UiRect& lr = rect.LocalRect();
  if (localPoint) *localPoint = local - (rect.PivotPosition() - lr.min);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera*) {
  return rect.ScreenRect().Contains(screenPoint);
}

}  // namespace RectTransformUtility

}  // namespace engine
