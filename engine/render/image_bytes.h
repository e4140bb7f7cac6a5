// Decoding pictures that arrive as bytes (downloads, bundles) rather than as files.
#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/data/bytes.h"
#include "engine/render/image.h"

namespace engine {

/// Decodes PNG or JPEG bytes (told apart by their signature; other formats are refused) into RGBA
/// rows like Image::Decode; `name` becomes the image's name. A width or height of the decoded
/// picture over maxDimension is an error, and so are bytes that do not decode: never a crash, and
/// a header claiming a size over the cap is refused before any pixel memory is taken.
/// Throws ArgumentError when maxDimension < 1. Any thread.
Result<std::shared_ptr<const Image>> DecodeImageBytes(ByteView bytes, const std::string& name, int maxDimension = 4096);

}  // namespace engine
