// Canvas: the registry of live canvases, their order, and the layout walk.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/detail/node_cache.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/detail/ui_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {
namespace {
uint64_t gNextSequence = 1;

void Collect(const ui_detail::NodeCache& n, const RectTransform& rt, const std::optional<UiRect>& clip,
             std::vector<ui_detail::Target>& out) {
  // The walk only reaches objects whose whole chain is active, so the component's own flag is
  // enough here; a raycast checks again in full before it reports a hit.
  for (Graphic* g : n.graphics)
    if (g->IsRaycastTarget() && g->IsEnabled()) out.push_back({g->GetRef<Graphic>(), rt.ScreenRect(), clip});
}

// Lays out the children and, in the same walk, gathers the raycast targets in drawing order
// (a nested canvas's go to its own list, since it sorts on its own).
void LayoutChildren(const RectTransform& parentRect, const std::optional<UiRect>& clip,
                    std::vector<ui_detail::Target>& out) {
  const UiRect space{{0, 0}, parentRect.LocalRect().Size()};
  for (RectTransform* rt : ui_detail::ChildRects(parentRect)) {
    if (!rt->GetGameObject().IsActiveSelf()) continue;
    const ui_detail::NodeCache& n = ui_detail::Node(*rt);
    // A layout group places its children, and may size itself to them, before it is laid out.
    if (n.group && n.group->IsEnabled()) n.group->Arrange();
    rt->Layout(space, parentRect.LocalToScreen({0, 0}), parentRect.ScreenScale());
    auto& targets = n.canvas ? ui_detail::UiSystem::TargetsOf(n.canvas) : out;
    Collect(n, *rt, clip, targets);
    LayoutChildren(*rt, ui_detail::ClipOf(n, clip), targets);
  }
}
}  // namespace

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera ? camera->GetRef<Camera>() : Ref<Camera>(); }

Camera* Canvas::EventCamera() const {
  if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
  if (Camera* c = WorldCamera()) return c;
  return Camera::Main();
}

glm::vec2 Canvas::Size() const {
  return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scaleFactor_;
}

RectTransform* Canvas::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

float Canvas::ScaleFactor() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) return c->ScaleFactor();
  return scaleFactor_;
}

bool Canvas::IsNested() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (t->GetGameObject().GetComponent<Canvas>()) return true;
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
  RectTransform* root = GetRectTransform();
  if (!root) return;
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (IsNested()) {
    // Laid out as a child of its parent canvas; only its own children are walked here.
    if (root->ParentRect()) LayoutChildren(*root, std::nullopt, ui_detail::UiSystem::TargetsOf(this));
    return;
  }
  const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFor(screen) : 1.0f;
  if (auto* group = GetGameObject().GetComponent<VerticalLayoutGroup>(); group && group->IsEnabled()) group->Arrange();
  root->LayoutAsRoot(screen / scaleFactor_, scaleFactor_);
  auto& targets = ui_detail::UiSystem::TargetsOf(this);
  targets.clear();
  const ui_detail::NodeCache& n = ui_detail::Node(*root);
  Collect(n, *root, std::nullopt, targets);
  LayoutChildren(*root, ui_detail::ClipOf(n, std::nullopt), targets);
}

void Canvas::LayoutAll() {
  ui_detail::UiSystem::BeginLayout();
  for (Canvas* c : DrawOrder())
    if (!c->IsNested()) c->Layout();
}

void Canvas::ReadFields(FieldReader& reader) {
  renderMode_ = ui_fields::Choice(reader, "renderMode", renderMode_,
                                  {{"screenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                                   {"screenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera}});
  sortingOrder_ = reader.Int("sortingOrder", sortingOrder_);
  if (auto* cam = reader.Ref<Camera>("worldCamera")) worldCamera_ = cam->GetRef<Camera>();
  planeDistance_ = ui_fields::MinFloat(reader, "planeDistance", planeDistance_, 0.0f);
}

}  // namespace engine
