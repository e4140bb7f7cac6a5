// Sprites: a texture placed, sized and turned by the object's mapping to pixels.
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/content/addressed_content.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string name) {
  sprite_ = std::move(name);
  if (IsActiveAndEnabled()) Prepare();
}

void SpriteRenderer::SetSpriteAddress(std::string address) {
  address_ = std::move(address);
  if (IsActiveAndEnabled() && sprite_.empty()) LoadAddress();
}

void SpriteRenderer::Prepare() {
  if (!sprite_.empty()) {
    loadToken_.reset();  // a resource name wins over an address still loading
    image_ = Image::FromResources(sprite_);
    loadedAddress_.clear();
  } else if (!address_.empty()) {
    if (!image_ || loadedAddress_ != address_) LoadAddress();
  } else {
    image_.reset();
  }
}

void SpriteRenderer::LoadAddress() {
  auto token = std::make_shared<int>(0);
  loadToken_ = token;
  Ref<SpriteRenderer> self = GetRef<SpriteRenderer>();
  const std::string address = address_;
  handle_.Release();
  handle_ = AddressedContent::LoadAssetAsync<Image>(address);
  handle_.OnCompleted([self, token, address](const AssetHandle<Image>& done) {
    SpriteRenderer* me = self.Get();
    if (!me || me->loadToken_ != token) return;  // gone, or another picture was asked for since
    if (auto image = done.Result()) {
      me->image_ = std::move(image);
      me->loadedAddress_ = address;
    } else {
      Log::Error("SpriteRenderer on '" + me->GetGameObject().Name() + "': sprite address '" + address +
                 "': " + done.OperationException());
    }
  });
}

void SpriteRenderer::OnDestroy() {
  loadToken_.reset();
  handle_.Release();
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
  if (!image_) return;
  std::shared_ptr<Texture> tex = ctx.device.TextureOf(image_);
  if (!tex) return;
  glm::vec2 texSize = region_ ? glm::vec2(region_->w, region_->h) : glm::vec2(tex->Width(), tex->Height());
  glm::vec2 size = size_;
  if (size.x <= 0 || size.y <= 0) size = texSize / std::max(pixelsPerUnit_, 1e-3f);
  float w = size.x * glm::length(ctx.AxisX());
  float h = size.y * glm::length(ctx.AxisY());
  glm::vec2 c = ctx.Map({0, 0});
  // A mirrored frame is the unmirrored picture turned by the x axis' angle and flipped top to bottom.
  bool flipY = flipY_ != ctx.IsMirrored();
  ctx.painter.DrawTexture(*tex, region_, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, ctx.Angle(), EffectiveColor(), flipX_,
                          flipY);
}

void SpriteRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  sprite_ = reader.String("sprite", sprite_);
  address_ = reader.String("spriteAddress", address_);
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
