// Converting decoded surfaces to tightly packed RGBA rows, top row first.
#include "engine/render/detail/surface_image.h"

#include <cstdint>
#include <cstring>

namespace engine::detail {

std::shared_ptr<Image> ImageFromSurface(SDL_Surface* surface, const std::string& name, std::string* error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    *error = std::string("cannot convert to RGBA: ") + SDL_GetError();
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  image->width = rgba->w;
  image->height = rgba->h;
  image->name = name;
  image->rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(image->rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace engine::detail
