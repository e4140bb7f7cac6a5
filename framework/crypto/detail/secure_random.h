// Bytes from OpenSSL's cryptographically secure random generator, for IVs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KQ::detail {

/// `count` fresh random bytes; throws CryptographicError if the generator cannot deliver them.
std::vector<uint8_t> SecureRandomBytes(size_t count);

}  // namespace KQ::detail
