// UI passes: the canvas list, the drawing walk with scroll-view clipping, and the raycast walk.
#include "engine/ui/detail/ui_system.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/node_cache.h"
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

RectF ToDevice(const UiRect& r, float screenHeight) { return {r.min.x, screenHeight - r.max.y, r.Width(), r.Height()}; }

struct CanvasTargets {
  Ref<Canvas> canvas;
  std::vector<Target> targets;
};
// Per canvas, in drawing order; filled by the layout pass.
std::vector<CanvasTargets>& Lists() {
  static std::vector<CanvasTargets> l;
  return l;
}

void DrawTree(RectTransform& rt, UiDrawContext& ctx, bool isRoot) {
  if (!rt.GetGameObject().IsActiveSelf()) return;
  const NodeCache* n = &Node(rt);
  if (!isRoot && n->canvas) return;  // a nested canvas draws in its own turn
  const std::optional<UiRect> saved = ctx.clip;
  for (Graphic* g : n->graphics) {
    if (!g->IsActiveAndEnabled()) continue;
    if (ctx.clip && ctx.clip->Intersect(g->GetRectTransform()->ScreenRect()).IsEmpty()) continue;
    g->Draw(ctx);
  }
  std::optional<UiRect> inner = ClipOf(*n, ctx.clip);
  if (inner != saved) {
    ctx.clip = inner;
    ctx.painter.SetClip(inner ? std::optional<RectF>(ToDevice(*inner, ctx.screenHeight)) : std::nullopt);
  }
  for (RectTransform* child : ChildRects(rt)) DrawTree(*child, ctx, false);
  if (inner != saved) {
    ctx.clip = saved;
    ctx.painter.SetClip(saved ? std::optional<RectF>(ToDevice(*saved, ctx.screenHeight)) : std::nullopt);
  }
}

}  // namespace

std::optional<UiRect> ClipOf(const NodeCache& n, const std::optional<UiRect>& outer) {
  if (!n.scroll || !n.scroll->IsActiveAndEnabled()) return outer;
  RectTransform* view = n.scroll->ViewportRect();
  if (!view) return outer;
  UiRect r = view->ScreenRect();
  return outer ? r.Intersect(*outer) : r;
}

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
      FramePhase::Input, [] { EventSystem::ClaimTouches(); }, FramePriority::kUiClaim);
  FrameHooks::Add(
      FramePhase::Update, [] { EventSystem::Process(); }, FramePriority::kUiDispatch);
}

void UiSystem::Draw(RenderDevice& device) {
  Canvas::LayoutAll();
  UiDrawContext ctx{device, device.GetPainter(), static_cast<float>(device.Height()), 1.0f, std::nullopt};
  for (Canvas* c : Canvas::DrawOrder()) {
    ctx.scaleFactor = c->ScaleFactor();
    ctx.clip.reset();
    if (RectTransform* root = c->GetRectTransform()) DrawTree(*root, ctx, true);
  }
  device.GetPainter().SetClip(std::nullopt);
}

void UiSystem::BeginLayout() {
  auto& lists = Lists();
  lists.clear();
  for (Canvas* c : Canvas::DrawOrder()) lists.push_back({c->GetRef<Canvas>(), {}});
}

std::vector<Target>& UiSystem::TargetsOf(const Canvas* canvas) {
  for (auto& l : Lists())
    if (l.canvas.Get() == canvas) return l.targets;
  static std::vector<Target> scratch;  // a canvas enabled during layout waits for the next pass
  scratch.clear();
  return scratch;
}

template <class Fn>
void EachTargetFromTop(glm::vec2 p, Fn fn) {
  const auto& lists = Lists();
  for (auto l = lists.rbegin(); l != lists.rend(); ++l) {
    Canvas* c = l->canvas.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    for (auto it = l->targets.rbegin(); it != l->targets.rend(); ++it) {
      // The cheap rectangle tests first: most targets are nowhere near the point.
      if (!it->rect.Contains(p) || (it->clip && !it->clip->Contains(p))) continue;
      Graphic* g = it->graphic.Get();
      if (g && g->IsActiveAndEnabled() && g->IsRaycastTarget() && g->HitTest(p) && !fn(g)) return;
    }
  }
}

std::vector<Graphic*> UiSystem::RaycastAll(glm::vec2 p) {
  std::vector<Graphic*> out;
  EachTargetFromTop(p, [&](Graphic* g) {
    out.push_back(g);
    return true;
  });
  return out;
}

Graphic* UiSystem::RaycastTop(glm::vec2 p) {
  Graphic* top = nullptr;
  EachTargetFromTop(p, [&](Graphic* g) {
    top = g;
    return false;
  });
  return top;
}

}  // namespace engine::ui_detail
