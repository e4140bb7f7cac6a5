// A sprite: a rectangle of a texture and the pivot it turns and is placed around.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/painter.h"
#include "engine/render/texture_2d.h"

namespace engine {

/// Shares its texture. `rect` is in texture pixels, (0, 0) at the texture's bottom-left like the
/// texture's own pixels; `pivot` is relative to the rectangle (0.5, 0.5 = its centre).
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  RectF rect;
  glm::vec2 pivot{0.5f, 0.5f};

  /// A sprite over `rect` of `texture`.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, RectF rect, glm::vec2 pivot) {
    return std::make_shared<Sprite>(Sprite{std::move(texture), rect, pivot});
  }
};

}  // namespace engine
