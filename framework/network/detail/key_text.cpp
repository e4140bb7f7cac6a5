// KeyText: cutting a UTF-8 key after a count of UTF-16 units.
#include "framework/network/detail/key_text.h"

#include <cstdint>

namespace KQ::Network::detail {

std::optional<std::string> KeyText(std::string_view key, size_t characters) {
  size_t units = 0;
  size_t i = 0;
  while (i < key.size() && units < characters) {
    const auto lead = static_cast<uint8_t>(key[i]);
    const size_t len = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
    if (len == 0 || i + len > key.size()) return std::nullopt;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<uint8_t>(key[i + k]) & 0xC0) != 0x80) return std::nullopt;
    // A four-byte sequence is a surrogate pair: two units; one that the cut would halve ends the key short.
    const size_t width = len == 4 ? 2 : 1;
    if (units + width > characters) break;
    units += width;
    i += len;
  }
  if (units < characters) return std::nullopt;
  return std::string(key.substr(0, i));
}

}  // namespace KQ::Network::detail
