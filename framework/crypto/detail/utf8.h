// Turning decrypted bytes into text the way a UTF-8 decoder does, so garbage never leaves as
// ill-formed UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace KQ::detail {

/// `bytes` as UTF-8 text: well-formed sequences (U+0000 included) are kept as they are, and each
/// maximal ill-formed subpart becomes one U+FFFD, as the Unicode standard recommends.
std::string DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace KQ::detail
