// Screenshots and camera shots as textures, and the cutting and blending of them.
#pragma once

#include <memory>

#include "engine/render/painter.h"
#include "engine/render/texture_2d.h"
#include "engine/task/task.h"
#include "framework/core/singleton_class.h"

namespace engine {
class Camera;
}

namespace Vorn {

/// Stateless; reached through Instance(). Textures have pixel (0, 0) at the bottom-left. Results
/// are applied to the live render device when there is one. Main thread only.
class ImageCaptureManager : public KQ::SingletonClass<ImageCaptureManager> {
 public:
  /// The whole screen, read after one frame (once that frame is drawn), in textureFormat.
  /// Fails with the capture service's error when no screen can be read.
  engine::task::Task<std::shared_ptr<engine::Texture2D>> CaptureTexture(engine::TextureFormat textureFormat);
  /// `camera` drawn once into a width x height off-screen target; null (logged) when it cannot.
  std::shared_ptr<engine::Texture2D> CaptureTexture(const engine::Camera& camera, int width, int height,
                                                    engine::TextureFormat textureFormat);
  /// The (truncated) rect.w x rect.h block of baseTexture whose centre is (rect.x, rect.y) from
  /// the texture's centre: it starts at (base width / 2 + x - w / 2, base height / 2 + y - h / 2),
  /// integer divisions. ArgumentError("rect") when the block is empty or not inside the texture.
  std::shared_ptr<engine::Texture2D> TrimTexture(const engine::Texture2D& baseTexture, engine::RectF rect,
                                                 engine::TextureFormat textureFormat);
  /// Per pixel: base * (1 - a) + additive * a over all four channels, a = additive's alpha; an
  /// ARGB32 texture of the base's size. ArgumentError("additiveTexture") when additive has fewer
  /// pixels than the base.
  std::shared_ptr<engine::Texture2D> MergeTexture(const engine::Texture2D& baseTexture,
                                                  const engine::Texture2D& additiveTexture);

 private:
  friend class KQ::SingletonClass<ImageCaptureManager>;
  ImageCaptureManager() = default;
};

}  // namespace Vorn
