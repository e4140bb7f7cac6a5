// Sprites: a texture placed, sized and turned by the object's mapping to pixels.
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace engine {

void SpriteRenderer::Draw(const DrawContext& ctx) {
  if (sprite_.empty()) return;
  std::shared_ptr<Texture> tex = ctx.device.LoadTexture(sprite_);
  if (!tex) return;
  glm::vec2 texSize = region_ ? glm::vec2(region_->w, region_->h) : glm::vec2(tex->width(), tex->height());
  glm::vec2 size = size_;
  if (size.x <= 0 || size.y <= 0) size = texSize / std::max(pixelsPerUnit_, 1e-3f);
  float w = size.x * glm::length(ctx.axisX());
  float h = size.y * glm::length(ctx.axisY());
  glm::vec2 c = ctx.Map({0, 0});
  // A mirrored frame is the unmirrored picture turned by the x axis' angle and flipped top to bottom.
  bool flipY = flipY_ != ctx.mirrored();
  ctx.painter.DrawTexture(*tex, region_, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, ctx.angle(), effectiveColor(), flipX_,
                          flipY);
}

void SpriteRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  sprite_ = reader.String("sprite", sprite_);
  size_ = reader.Vec2("size", size_);
  if (size_.x < 0 || size_.y < 0) reader.Fail("size", "must not be negative");
  pixelsPerUnit_ = reader.Float("pixelsPerUnit", pixelsPerUnit_);
  if (pixelsPerUnit_ <= 0) reader.Fail("pixelsPerUnit", "must be greater than 0");
  flipX_ = reader.Bool("flipX", flipX_);
  flipY_ = reader.Bool("flipY", flipY_);
  if (reader.Has("region")) {
    std::vector<float> r = reader.FloatList("region");
    if (r.size() != 4 || r[2] <= 0 || r[3] <= 0)
      reader.Fail("region", "expected [x, y, width, height] in texture pixels");
    else
      region_ = RectF{r[0], r[1], r[2], r[3]};
  }
}

}  // namespace engine
