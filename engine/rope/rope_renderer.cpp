// RopeRenderer: the rope's pieces, smoothed and stroked in screen pixels.
#include "engine/rope/rope_renderer.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/painter.h"
#include "engine/render/shape_renderer.h"
#include "engine/rope/rope.h"

namespace engine {

void RopeRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  if (reader.Has("rope"))
    if (Rope* r = reader.Ref<Rope>("rope")) SetRope(r);
  width_ = reader.Float("width", width_);
  if (width_ < 0.0f) reader.Fail("width", "must not be negative");
  outlineColor_ = reader.Color("outlineColor", outlineColor_);
  outlineWidth_ = reader.Float("outlineWidth", outlineWidth_);
  if (outlineWidth_ < 0.0f) reader.Fail("outlineWidth", "must not be negative");
}

Rope* RopeRenderer::GetRope() const { return explicit_ ? rope_.Get() : GetGameObject().GetComponent<Rope>(); }

void RopeRenderer::SetRope(Rope* rope) {
  rope_ = rope ? rope->GetRef<Rope>() : Ref<Rope>();
  explicit_ = rope != nullptr;
}

void RopeRenderer::SetOutline(Color color, float width) {
  outlineColor_ = color;
  outlineWidth_ = std::max(width, 0.0f);
}

void RopeRenderer::Draw(const DrawContext& ctx) {
  Rope* r = GetRope();
  if (!r || ctx.screenSpace) return;
  // Particles live in world space; the context maps this object's local frame.
  const glm::mat4 worldToPixels = ctx.toPixels * GetTransform().WorldToLocalMatrix();
  const float ppu = glm::length(glm::vec2(worldToPixels[0]));
  if (!(ppu > 0.0f) || !std::isfinite(ppu)) return;
  const float widthPx = (width_ > 0.0f ? width_ : r->Settings().thickness) * ppu;
  const float outlinePx = outlineWidth_ * ppu;
  const Color fill = EffectiveColor();
  const Color border = outlineColor_.WithAlpha(outlineColor_.a * Alpha());
  for (const auto& piece : r->Pieces()) {
    std::vector<glm::vec2> world;
    world.reserve(piece.size());
    for (const glm::vec3& p : piece) world.emplace_back(p.x, p.y);
    std::vector<glm::vec2> px;
    for (glm::vec2 q : SmoothPath(world, false, ppu)) px.emplace_back(worldToPixels * glm::vec4(q, 0.0f, 1.0f));
    if (px.empty()) continue;
    if (outlinePx > 0.0f) ctx.painter.StrokePolyline(px, widthPx + 2.0f * outlinePx, border);
    ctx.painter.StrokePolyline(px, widthPx, fill);
  }
}

}  // namespace engine
