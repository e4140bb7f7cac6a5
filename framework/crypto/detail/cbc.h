// CBC chaining over our Rijndael, with the zero-byte filling of the last block.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/crypto/detail/rijndael.h"

namespace KQ::detail {

/// CBC-encrypts `plain`, filling a last partial block with 0x00; whole-block input gets no extra
/// block and empty input gives empty output. `iv` must be one block long.
std::vector<uint8_t> CbcEncryptZeroFilled(const Rijndael& cipher, std::span<const uint8_t> iv,
                                          std::span<const uint8_t> plain);

/// CBC-decrypts `cipherText` into a buffer of the same length; the filling zeros stay in it.
/// Throws CryptographicError when the length is not a whole number of blocks.
std::vector<uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipherText);

}  // namespace KQ::detail
