// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) for the string overloads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KQ {

/// Encodes `bytes` as standard Base64 with "=" padding and no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Decodes standard Base64. Throws CryptoFormatError for a length that is not a multiple of four,
/// a character outside the alphabet (whitespace included) or misplaced "=".
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace KQ
