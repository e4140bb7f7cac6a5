// Checks of the size parameters shared by Encrypter and EncrypterExtension, each failing with the
// caller's parameter name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/crypto/crypto_errors.h"
#include "framework/crypto/detail/rijndael.h"
#include "framework/crypto/detail/secure_random.h"

namespace KQ::detail {

/// The UTF-8 bytes of `text`: a std::string already holds them.
inline std::span<const uint8_t> Utf8Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// Bytes of a Rijndael block or key of `bits` bits; throws CryptoArgumentError naming `paramName`
/// unless `bits` is 128, 192 or 256.
inline size_t RijndaelBytes(int32_t bits, const char* paramName) {
  if (bits != 128 && bits != 192 && bits != 256) {
    throw CryptoArgumentError(paramName, "size must be 128, 192 or 256 bits, got " + std::to_string(bits));
  }
  return static_cast<size_t>(bits / 8);
}

/// Throws CryptoArgumentError("prmKey") unless the key string is 16, 24 or 32 UTF-8 bytes.
inline void CheckKeyString(const std::string& prmKey) {
  if (!Rijndael::IsValidLength(prmKey.size())) {
    throw CryptoArgumentError("prmKey", "key must be 16, 24 or 32 UTF-8 bytes, got " + std::to_string(prmKey.size()));
  }
}

/// The given IV after checking it is one block long, or a fresh random one when none is given.
inline std::vector<uint8_t> IvOrRandom(const std::optional<std::vector<uint8_t>>& prmIV, size_t blockBytes) {
  if (!prmIV) return SecureRandomBytes(blockBytes);
  if (prmIV->size() != blockBytes) {
    throw CryptoArgumentError("prmIV", "IV must be " + std::to_string(blockBytes) + " bytes (block size / 8), got " +
                                           std::to_string(prmIV->size()));
  }
  return *prmIV;
}

}  // namespace KQ::detail
