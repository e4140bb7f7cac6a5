// HMAC-SHA256 through OpenSSL's one-shot HMAC and its constant-time memcmp.
#include "engine/data/hmac.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <climits>

#include "engine/core/errors.h"

namespace engine {

std::array<std::uint8_t, 32> HmacSha256(ByteView key, ByteView data) {
  // HMAC itself replaces a key longer than the block by its hash; doing it here first keeps
  // keys over INT_MAX bytes (OpenSSL's key length is an int) correct.
  std::array<std::uint8_t, 32> hashedKey{};
  if (key.size() > INT_MAX) {
    SHA256(key.data(), key.size(), hashedKey.data());
    key = hashedKey;
  }
  // OpenSSL refuses a null key pointer even with length 0; an empty key is a valid HMAC key.
  static const std::uint8_t kNoKey = 0;
  const std::uint8_t* keyBytes = key.empty() ? &kNoKey : key.data();
  std::array<std::uint8_t, 32> mac{};
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &length) ||
      length != mac.size())
    throw EngineError("HMAC-SHA256 failed in the crypto library");
  return mac;
}

std::string HmacSha256Hex(ByteView key, ByteView data) { return ToLowerHex(HmacSha256(key, data)); }

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace engine
