// The one conversion from a decoded SDL surface to the engine's RGBA Image.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/image.h"

namespace engine::detail {

/// RGBA32 rows of `surface` (any pixel format; not freed here). Null with *error set when SDL
/// cannot convert it.
std::shared_ptr<Image> ImageFromSurface(SDL_Surface* surface, const std::string& name, std::string* error);

}  // namespace engine::detail
