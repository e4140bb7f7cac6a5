// UI passes: the canvas list, the drawing walk with scroll-view clipping, and the raycast walk.
#include "engine/ui/detail/ui_system.h"

#include <algorithm>
#include <optional>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui_detail {
namespace {

std::vector<Canvas*>& List() {
  static std::vector<Canvas*> c;
  return c;
}

RectF ToDevice(const UiRect& r, float screenHeight) { return {r.min.x, screenHeight - r.max.y, r.width(), r.height()}; }

// A scroll view clips what lies below its viewport.
std::optional<UiRect> ClipOf(GameObject& go, const std::optional<UiRect>& outer) {
  auto* scroll = go.GetComponent<ScrollRect>();
  if (!scroll || !scroll->IsActiveAndEnabled()) return outer;
  RectTransform* view = scroll->viewportRect();
  if (!view) return outer;
  UiRect r = view->screenRect();
  return outer ? r.Intersect(*outer) : r;
}

void DrawTree(Transform& t, UiDrawContext& ctx, bool isRoot) {
  GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (!isRoot && go.GetComponent<Canvas>()) return;  // a nested canvas draws in its own turn
  const std::optional<UiRect> saved = ctx.clip;
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->IsActiveAndEnabled() || !g->rectTransform()) continue;
    if (ctx.clip && ctx.clip->Intersect(g->rectTransform()->screenRect()).IsEmpty()) continue;
    g->Draw(ctx);
  }
  std::optional<UiRect> inner = ClipOf(go, ctx.clip);
  if (inner != saved) {
    ctx.clip = inner;
    ctx.painter.SetClip(inner ? std::optional<RectF>(ToDevice(*inner, ctx.screenHeight)) : std::nullopt);
  }
  for (Transform* child : t.children()) DrawTree(*child, ctx, false);
  if (inner != saved) {
    ctx.clip = saved;
    ctx.painter.SetClip(saved ? std::optional<RectF>(ToDevice(*saved, ctx.screenHeight)) : std::nullopt);
  }
}

// Collects hits in drawing order; the last one is on top.
void HitTree(Transform& t, glm::vec2 p, std::optional<UiRect> clip, bool isRoot, std::vector<Graphic*>& out) {
  GameObject& go = t.gameObject();
  if (!go.activeSelf()) return;
  if (!isRoot && go.GetComponent<Canvas>()) return;
  bool inside = !clip || clip->Contains(p);
  if (inside)
    for (Graphic* g : go.GetComponents<Graphic>())
      if (g->raycastTarget() && g->IsActiveAndEnabled() && g->HitTest(p)) out.push_back(g);
  std::optional<UiRect> inner = ClipOf(go, clip);
  for (Transform* child : t.children()) HitTree(*child, p, inner, false, out);
}

}  // namespace

void UiSystem::Register(Canvas* canvas) {
  EnsureHooks();
  if (std::find(List().begin(), List().end(), canvas) == List().end()) List().push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) { std::erase(List(), canvas); }

const std::vector<Canvas*>& UiSystem::Canvases() { return List(); }

void UiSystem::EnsureHooks() {
  static bool added = false;
  if (added) return;
  added = true;
  RenderSystem::SetCanvasPass([](RenderDevice& device) { Draw(device); });
  FrameHooks::Add(
      FramePhase::Update, [] { EventSystem::Process(); }, FramePriority::kUiDispatch);
}

void UiSystem::Draw(RenderDevice& device) {
  Canvas::LayoutAll();
  UiDrawContext ctx{device, device.painter(), static_cast<float>(device.height()), 1.0f, std::nullopt};
  for (Canvas* c : Canvas::DrawOrder()) {
    ctx.scaleFactor = c->scaleFactor();
    ctx.clip.reset();
    DrawTree(c->transform(), ctx, true);
  }
  device.painter().SetClip(std::nullopt);
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 p) {
  std::vector<Graphic*> out;
  auto order = Canvas::DrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    std::vector<Graphic*> hits;
    std::optional<UiRect> clip;
    // A nested canvas is clipped by the scroll views around it.
    for (Transform* t = (*it)->transform().parent(); t; t = t->parent()) clip = ClipOf(t->gameObject(), clip);
    HitTree((*it)->transform(), p, clip, true, hits);
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

}  // namespace engine::ui_detail
