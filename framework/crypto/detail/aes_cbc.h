// AES-CBC with PKCS#7 padding, done by OpenSSL (which uses the CPU's AES instructions when present).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace KQ::detail {

/// AES-CBC-encrypts `plain` with PKCS#7 (always 1 to 16 bytes added). `key` is 16, 24 or 32
/// bytes and `iv` 16 bytes, both checked by the caller. Throws CryptographicError if OpenSSL fails.
std::vector<uint8_t> AesCbcPkcs7Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> plain);

/// AES-CBC-decrypts `cipherText` into a buffer of its own length: plain bytes, then zeros where
/// the padding was. Throws CryptographicError for a partial block, an empty input or bad padding.
std::vector<uint8_t> AesCbcPkcs7Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> cipherText);

}  // namespace KQ::detail
