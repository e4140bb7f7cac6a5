// Standard Base64 (RFC 4648 alphabet, "=" fill, no line breaks) of stored values and slot keys.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KQ::detail {

/// Standard Base64 with "=" fill and no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Strict decoding: throws SaveDataError for a length that is not a multiple of four, a character
/// outside the alphabet (whitespace included) or a misplaced "=".
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace KQ::detail
