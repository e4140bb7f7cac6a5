// Version-4 UUIDs from OpenSSL's secure random generator.
#include "engine/data/guid.h"

#include <openssl/rand.h>

#include <array>
#include <cstdint>

#include "engine/core/errors.h"
#include "engine/data/bytes.h"

namespace engine {

std::string NewGuidV4() {
  std::array<std::uint8_t, 16> b{};
  if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1)
    throw EngineError("the secure random source failed; cannot make a GUID");
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4: random
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // variant 10xx: RFC 4122
  const std::string hex = ToLowerHex(b);
  return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
         hex.substr(20);
}

}  // namespace engine
