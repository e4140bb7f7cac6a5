// An 8-bit-per-channel colour: the unit of pixel read-back and CPU-side textures.
#pragma once

#include <cstdint>

namespace engine {

/// One pixel, channels 0..255, not premultiplied.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color32&) const = default;
};

}  // namespace engine
