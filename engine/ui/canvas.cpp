// Canvas: the registry of live canvases, their order, and the layout walk.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/detail/ui_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {
namespace {
uint64_t gNextSequence = 1;

void LayoutChildren(Transform& parent, const RectTransform& parentRect) {
  const UiRect space{{0, 0}, parentRect.localRect().size()};
  for (Transform* child : parent.children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) continue;
    // A layout group places its children, and may size itself to them, before it is laid out.
    if (auto* group = go.GetComponent<VerticalLayoutGroup>(); group && group->enabled()) group->Arrange();
    rt->Layout(space, parentRect.LocalToScreen({0, 0}), parentRect.screenScale());
    LayoutChildren(*child, *rt);
  }
}
}  // namespace

Camera* Canvas::worldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera ? camera->ref<Camera>() : Ref<Camera>(); }

Camera* Canvas::eventCamera() const {
  if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = worldCamera()) return c;
  return Camera::Main();
}

glm::vec2 Canvas::size() const {
  return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor_;
}

RectTransform* Canvas::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

float Canvas::scaleFactor() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->scaleFactor();
  return scaleFactor_;
}

bool Canvas::IsNested() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

void Canvas::OnEnable() {
  enableSequence_ = gNextSequence++;
  ui_detail::UiSystem::Register(this);
}

void Canvas::OnDisable() { ui_detail::UiSystem::Unregister(this); }

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : ui_detail::UiSystem::Canvases())
    if (c->IsActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    bool ao = a->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay;
    bool bo = b->renderMode_ == CanvasRenderMode::ScreenSpaceOverlay;
    return std::tuple(ao, a->sortingOrder_, a->enableSequence_) < std::tuple(bo, b->sortingOrder_, b->enableSequence_);
  });
  return out;
}

void Canvas::Layout() {
  RectTransform* root = rectTransform();
  if (!root) return;
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (IsNested()) {
    // Laid out as a child of its parent canvas; only its own children are walked here.
    if (root->parentRect()) LayoutChildren(transform(), *root);
    return;
  }
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFor(screen) : 1.0f;
  if (auto* group = gameObject().GetComponent<VerticalLayoutGroup>(); group && group->enabled()) group->Arrange();
  root->LayoutAsRoot(screen / scaleFactor_, scaleFactor_);
  LayoutChildren(transform(), *root);
}

void Canvas::LayoutAll() {
  for (Canvas* c : DrawOrder())
    if (!c->IsNested()) c->Layout();
}

void Canvas::ReadFields(FieldReader& reader) {
  renderMode_ = ui_fields::Choice(reader, "renderMode", renderMode_,
                                  {{"screenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                   {"screenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
  sortingOrder_ = reader.Int("sortingOrder", sortingOrder_);
  if (auto* cam = reader.Ref<Camera>("worldCamera")) worldCamera_ = cam->ref<Camera>();
  planeDistance_ = ui_fields::MinFloat(reader, "planeDistance", planeDistance_, 0.0f);
}

}  // namespace engine
