// HMAC-SHA256 message signatures and a comparison that does not leak where two texts differ.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/bytes.h"

namespace engine {

/// HMAC-SHA256 (RFC 2104) of data under key; any key length (longer than 64 bytes is hashed first).
/// Any thread. Throws EngineError only when the crypto library cannot run at all.
std::array<std::uint8_t, 32> HmacSha256(ByteView key, ByteView data);
/// HmacSha256 as 64 lowercase hex digits.
std::string HmacSha256Hex(ByteView key, ByteView data);

/// True when a and b hold the same bytes. For equal lengths the time taken does not depend on
/// where (or whether) they differ, so checking a received signature leaks nothing; different
/// lengths are false at once (a signature's length is no secret). Any thread.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace engine
