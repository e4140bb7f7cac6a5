// Bytes from OpenSSL's cryptographically secure random generator, for IVs.
#include "framework/crypto/detail/secure_random.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <climits>

#include "framework/crypto/crypto_errors.h"

namespace KQ::detail {

std::vector<uint8_t> SecureRandomBytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  // IVs are at most 32 bytes, so the int limit of RAND_bytes is never near.
  if (count > INT_MAX || RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    ERR_clear_error();
    throw CryptographicError("the secure random source failed");
  }
  return bytes;
}

}  // namespace KQ::detail
