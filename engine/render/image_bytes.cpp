// PNG and JPEG from memory through SDL_image, with a size cap checked before and after decoding.
#include "engine/render/image_bytes.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/core/errors.h"
#include "engine/render/detail/surface_image.h"

namespace engine {
namespace {

struct Size {
  long width = 0;
  long height = 0;
};

std::uint32_t Be32(ByteView b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
unsigned Be16(ByteView b, std::size_t at) { return unsigned{b[at]} << 8 | b[at + 1]; }

// The decoders size their pixel buffer from the header before reading a row, so a 60-byte file
// claiming 60000 x 60000 would take gigabytes. These read only the claimed size, to refuse early;
// the decoded surface stays the authority on the real size.
std::optional<Size> PngHeaderSize(ByteView b) {
  static constexpr std::uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
  if (b.size() < 24 || !std::equal(std::begin(kIhdr), std::end(kIhdr), b.begin() + 12)) return std::nullopt;
  return Size{static_cast<long>(Be32(b, 16)), static_cast<long>(Be32(b, 20))};
}

std::optional<Size> JpegHeaderSize(ByteView b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (b[i] != 0xFF) return std::nullopt;  // not at a marker: leave it to the decoder
    const std::uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++i;
      continue;
    }
    i += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // end, or scan data before any frame
    if (i + 2 > b.size()) return std::nullopt;
    const unsigned length = Be16(b, i);
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      if (i + 7 > b.size()) return std::nullopt;
      return Size{static_cast<long>(Be16(b, i + 5)), static_cast<long>(Be16(b, i + 3))};
    }
    if (length < 2) return std::nullopt;
    i += length;
  }
  return std::nullopt;
}

std::string TooLarge(long width, long height, int maxDimension) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels is over the limit of " +
         std::to_string(maxDimension) + " a side";
}

}  // namespace

Result<std::shared_ptr<const Image>> DecodeImageBytes(ByteView bytes, const std::string& name, int maxDimension) {
  if (maxDimension < 1) throw ArgumentError("the largest side must be at least 1 pixel", "maxDimension");
  const std::string what = "image '" + name + "': ";
  if (bytes.empty()) return Error{what + "no bytes"};
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Error{what + "too many bytes to decode"};

  for (auto claimed : {PngHeaderSize(bytes), JpegHeaderSize(bytes)})
    if (claimed && (claimed->width > maxDimension || claimed->height > maxDimension))
      return Error{what + TooLarge(claimed->width, claimed->height, maxDimension)};

  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return Error{what + SDL_GetError()};
  SDL_Surface* surface = nullptr;
  std::string error;
  if (IMG_isPNG(rw))
    surface = IMG_LoadPNG_RW(rw);
  else if (IMG_isJPG(rw))
    surface = IMG_LoadJPG_RW(rw);
  else
    error = "not a PNG or JPEG image";
  if (!surface && error.empty()) error = std::string("cannot decode: ") + IMG_GetError();
  SDL_RWclose(rw);
  if (!surface) return Error{what + error};

  if (surface->w < 1 || surface->h < 1 || surface->w > maxDimension || surface->h > maxDimension) {
    error = TooLarge(surface->w, surface->h, maxDimension);
    SDL_FreeSurface(surface);
    return Error{what + error};
  }
  std::shared_ptr<Image> image = detail::ImageFromSurface(surface, name, &error);
  SDL_FreeSurface(surface);
  if (!image) return Error{what + error};
  return std::shared_ptr<const Image>(std::move(image));
}

}  // namespace engine
