// What a RenderDevice holds: the SDL objects, the caches and the scratch layer, shared with Painter.
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/detail/font_cache.h"
#include "engine/render/detail/mesh.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine::detail {

struct DeviceState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // headless output
  bool videoStarted = false;
  // SDL's software renderer truncates vertex positions to whole pixels; meshes are snapped to
  // pixels first (see SnapToPixels) so edges keep their place and softness.
  bool snapVertices = false;
  int width = 0;
  int height = 0;

  // Uploads of decoded images, by image; the weak handle tells a reused address from the image.
  struct Upload {
    std::weak_ptr<const Image> image;
    std::shared_ptr<Texture> texture;
  };
  std::unordered_map<const Image*, Upload> uploads;
  // Textures made from pixels (CreateTexture), by a unique key.
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
  int madeTextures = 0;  // textures made from pixels, for unique cache keys
  std::unique_ptr<FontCache> fonts;

  // Full-output render target for translucent strokes that must cover each pixel once.
  SDL_Texture* layer = nullptr;
  int layerW = 0;
  int layerH = 0;

  // Retained layer: what the render system keeps from frame to frame (RenderDevice::DrawIntoRetainedLayer).
  SDL_Texture* retained = nullptr;
  int retainedW = 0;
  int retainedH = 0;

  Mesh scratch;  // reused between draw calls to avoid reallocating
  std::vector<SDL_Rect> rows;  // spans of a filled inside, reused likewise

  SDL_Texture* Layer();
  void ReleaseTextures();
};

inline Uint8 ToByte(float v) {
  v = v < 0 ? 0 : v > 1 ? 1 : v;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}
inline SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace engine::detail
