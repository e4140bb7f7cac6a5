// A picture from the resource folder or by content address, drawn centred on its object.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/addressed_content.h"
#include "engine/render/image.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

/// Draws a picture centred on its object, tinted by color: the resource `<content>/resources/
/// <sprite>.png`, decoded when the renderer is enabled or the sprite set, or the addressed
/// `<content>/addressables/<spriteAddress>.png`, loaded from enabling on and drawn from the frame
/// it has arrived. Nothing is read from disk while drawing. A missing picture logs once and
/// draws nothing.
class SpriteRenderer final : public Renderer {
 public:
  std::string TypeName() const override { return "SpriteRenderer"; }

  /// Resource name of the texture ("" draws nothing).
  const std::string& GetSprite() const { return sprite_; }
  /// Sets the resource name; decodes it now when enabled (cached by name), else on enable.
  void SetSprite(std::string name);
  /// Content address of the picture ("" = none); used when no resource name is set.
  const std::string& SpriteAddress() const { return address_; }
  /// Starts loading the address when enabled (else on enable); the old picture draws meanwhile.
  void SetSpriteAddress(std::string address);
  /// True once the picture to draw is in memory.
  bool IsLoaded() const { return image_ != nullptr; }
  /// Size in local units; zero means the picture's pixel size over pixelsPerUnit.
  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size) { size_ = size; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }
  /// The part of the texture to draw, in texture pixels (all of it when empty).
  std::optional<RectF> Region() const { return region_; }
  void SetRegion(std::optional<RectF> region) { region_ = region; }

  void Draw(const DrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void Prepare() override;
  void OnDestroy() override;

 private:
  void LoadAddress();

  std::string sprite_;
  std::string address_;
  std::shared_ptr<const Image> image_;
  std::string loadedAddress_;       // the address image_ came from ("" for a resource)
  AssetHandle<Image> handle_;       // the addressed load, released when replaced or destroyed
  std::shared_ptr<int> loadToken_;  // a completion of an older address finds a different token
  glm::vec2 size_{0.0f};
  float pixelsPerUnit_ = 100.0f;
  bool flipX_ = false;
  bool flipY_ = false;
  std::optional<RectF> region_;
};

}  // namespace engine
