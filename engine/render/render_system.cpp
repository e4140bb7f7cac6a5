// The draw pass: clear, sort, draw world then screen-space renderers, run overlay hooks.
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

std::vector<Renderer*>& Live() {
  static std::vector<Renderer*> r;
  return r;
}

struct Hook {
  int id;
  int order;
  RenderSystem::OverlayHook fn;
  RenderSystem::CoverQuery covers;
};
std::vector<Hook>& Hooks() {
  static std::vector<Hook> h;
  return h;
}
int gNextHookId = 1;
RenderSystem::OverlayHook& CanvasPass() {
  static RenderSystem::OverlayHook pass;
  return pass;
}

// What the retained layer holds: the background and the leading world renderers whose look and
// mapping did not change since the frame before (sky, hills, scenery), drawn once and pasted.
struct Retained {
  const RenderDevice* device = nullptr;
  std::vector<uint64_t> keys;  // of the renderers in the layer, in draw order
  std::vector<uint64_t> last;  // of the leading run of keyed renderers last frame
};
Retained& Kept() {
  static Retained r;
  return r;
}

// Overlay hooks belong to whoever added them; one left behind would draw into the next run.
[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.render_overlays",
                                                                      [] {
                                                                        Hooks().clear();
                                                                        Kept() = {};
                                                                      }),
                                                true);

uint64_t Mix(uint64_t h, const void* data, size_t bytes) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}


std::vector<Renderer*> Sorted(const Camera* cam) {
  glm::mat4 view = cam ? cam->WorldToScreenMatrix() : glm::mat4(1.0f);
  struct Item {
    Renderer* r;
    bool screen;
    int order;
    float depth;
    uint64_t seq;
  };
  std::vector<Item> items;
  items.reserve(Live().size());
  for (Renderer* r : Live()) {
    bool screen = r->IsScreenSpace();
    float depth = screen ? 0.0f : (view * glm::vec4(r->GetTransform().Position(), 1.0f)).z;
    if (!std::isfinite(depth)) depth = 0.0f;  // a NaN would break the sort's ordering
    items.push_back({r, screen, r->SortingOrder(), depth, r->EnableSequence()});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Farther first, so nearer objects paint over them at equal sorting order.
    return std::tuple(a.screen, a.order, -a.depth, a.seq) < std::tuple(b.screen, b.order, -b.depth, b.seq);
  });
  std::vector<Renderer*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.r);
  return out;
}

}  // namespace

void RenderSystem::Register(Renderer* renderer) {
  if (std::find(Live().begin(), Live().end(), renderer) == Live().end()) Live().push_back(renderer);
}

void RenderSystem::Unregister(Renderer* renderer) { std::erase(Live(), renderer); }

std::vector<Renderer*> RenderSystem::DrawOrder() { return Sorted(Camera::Main()); }

void RenderSystem::SetCanvasPass(OverlayHook pass) { CanvasPass() = std::move(pass); }

int RenderSystem::AddOverlayHook(OverlayHook hook, int order, CoverQuery covers) {
  int id = gNextHookId++;
  auto& h = Hooks();
  auto pos = std::upper_bound(h.begin(), h.end(), order, [](int o, const Hook& e) { return o < e.order; });
  h.insert(pos, Hook{id, order, std::move(hook), std::move(covers)});
  return id;
}

void RenderSystem::RemoveOverlayHook(int id) {
  std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

void RenderSystem::DrawFrame(RenderDevice& device) { DrawThrough(device, Camera::Main(), true); }

void RenderSystem::DrawCamera(RenderDevice& device, const Camera& camera) { DrawThrough(device, &camera, false); }

void RenderSystem::DrawThrough(RenderDevice& device, const Camera* cam, bool withOverlays) {
  Painter& painter = device.GetPainter();
  if (withOverlays) {
    // Under a hook that covers the whole output nothing else can show: a full-screen ad over
    // the result screen costs only the ad.
    auto hooks = Hooks();  // a hook may add or remove hooks
    for (size_t i = hooks.size(); i-- > 0;) {
      if (!hooks[i].covers || !hooks[i].covers()) continue;
      for (size_t k = i; k < hooks.size(); ++k) hooks[k].fn(device);
      return;
    }
  }
  auto background = [&] {
    if (!cam) {
      painter.Clear(Color::Black());
    } else if (cam->HasBackgroundGradient()) {
      painter.Clear(cam->GradientBottom());
      painter.FillVerticalGradient({0, 0, static_cast<float>(device.Width()), static_cast<float>(device.Height())},
                                   cam->GradientTop(), cam->GradientBottom());
    } else {
      painter.Clear(cam->BackgroundColor());
    }
  };

  // Screen points are y-up; the painter counts rows from the top. This is the one flip for drawing.
  const glm::mat4 toDevice = Screen::ToDeviceMatrix();
  glm::mat4 view = toDevice * (cam ? cam->WorldToScreenMatrix() : glm::mat4(1.0f));
  // Hold references: a renderer disabled by an earlier one's draw (unusual) is skipped, never
  // reached through a stale pointer.
  std::vector<Ref<Renderer>> order;
  for (Renderer* r : Sorted(cam)) order.push_back(r->GetRef<Renderer>());
  bool canvasesDrawn = false;
  auto drawCanvases = [&] {
    if (canvasesDrawn) return;
    canvasesDrawn = true;
    if (auto pass = CanvasPass()) pass(device);
  };
  auto draw = [&](Renderer* r) {
    if (r->IsScreenSpace()) drawCanvases();
    if (!r->IsScreenSpace() && !cam) return;
    glm::mat4 local = r->GetTransform().LocalToWorldMatrix();
    DrawContext ctx{device, painter, r->IsScreenSpace() ? toDevice * local : view * local, r->IsScreenSpace()};
    r->Draw(ctx);
  };

  // The leading world renderers that look and sit as they did last frame are pasted from the
  // retained layer, and drawn into it again only when that run changes.
  size_t first = 0;
  if (withOverlays && cam) {
    const Color top = cam->GradientTop(), bottom = cam->GradientBottom(), plain = cam->BackgroundColor();
    const float look[] = {top.r,
                          top.g,
                          top.b,
                          top.a,
                          bottom.r,
                          bottom.g,
                          bottom.b,
                          bottom.a,
                          plain.r,
                          plain.g,
                          plain.b,
                          plain.a,
                          static_cast<float>(device.Width()),
                          static_cast<float>(device.Height()),
                          cam->HasBackgroundGradient() ? 1.0f : 0.0f};
    const uint64_t base = Mix(1469598103934665603ull, look, sizeof(look));
    std::vector<uint64_t> keys;
    for (auto& ref : order) {
      Renderer* r = ref.Get();
      if (!r || !r->IsActiveAndEnabled() || r->IsScreenSpace()) break;
      const uint64_t shape = r->LookKey();
      if (shape == 0) break;
      const glm::mat4 m = view * r->GetTransform().LocalToWorldMatrix();
      // Each key folds in those before it, so two runs with the same last key are the same run.
      const uint64_t key = Mix(Mix(keys.empty() ? base : keys.back(), &shape, sizeof(shape)), &m, sizeof(m));
      keys.push_back(key);
    }
    Retained& kept = Kept();
    size_t stable = 0;
    while (stable < keys.size() && stable < kept.last.size() && keys[stable] == kept.last[stable]) ++stable;
    kept.last = keys;
    if (stable > 0) {
      const bool same = kept.device == &device && kept.keys.size() == stable && kept.keys.back() == keys[stable - 1];
      bool pasted = same && device.PasteRetainedLayer();
      if (!pasted) {
        kept.keys.assign(keys.begin(), keys.begin() + static_cast<ptrdiff_t>(stable));
        kept.device = &device;
        const bool drawn = device.DrawIntoRetainedLayer([&] {
          background();
          for (size_t i = 0; i < stable; ++i) draw(order[i].Get());
        });
        pasted = drawn && device.PasteRetainedLayer();
        if (!pasted) kept.keys.clear();
      }
      if (pasted) first = stable;
    }
  }
  if (first == 0) background();
  for (size_t i = first; i < order.size(); ++i) {
    Renderer* r = order[i].Get();
    if (!r || !r->IsActiveAndEnabled()) continue;
    draw(r);
  }

  if (!withOverlays) return;
  drawCanvases();
  auto hooks = Hooks();  // a hook may add or remove hooks
  for (auto& h : hooks) h.fn(device);
}

}  // namespace engine
