// A picture from the resource folder, drawn centred on its object.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"

namespace engine {

/// Draws the texture `<content>/resources/<sprite>.png` (loaded once per device, by name) centred
/// on its object and tinted by color. A missing texture logs once and draws nothing.
class SpriteRenderer final : public Renderer {
 public:
  std::string TypeName() const override { return "SpriteRenderer"; }

  /// Resource name of the texture ("" draws nothing).
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string name) { sprite_ = std::move(name); }
  /// Size in local units; zero means the picture's pixel size over pixelsPerUnit.
  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size) { size_ = size; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }
  /// The part of the texture to draw, in texture pixels (all of it when empty).
  std::optional<RectF> region() const { return region_; }
  void SetRegion(std::optional<RectF> region) { region_ = region; }

  void Draw(const DrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 private:
  std::string sprite_;
  glm::vec2 size_{0.0f};
  float pixelsPerUnit_ = 100.0f;
  bool flipX_ = false;
  bool flipY_ = false;
  std::optional<RectF> region_;
};

}  // namespace engine
