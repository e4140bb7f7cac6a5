// CBC chaining over our Rijndael, with the zero-byte filling of the last block.
#include "framework/crypto/detail/cbc.h"

#include <algorithm>
#include <cassert>

#include "framework/crypto/crypto_errors.h"

namespace KQ::detail {

std::vector<uint8_t> CbcEncryptZeroFilled(const Rijndael& cipher, std::span<const uint8_t> iv,
                                          std::span<const uint8_t> plain) {
  const size_t bs = cipher.BlockBytes();
  assert(iv.size() == bs);
  // The copy is made block-aligned and zero-filled up front, then encrypted in place.
  std::vector<uint8_t> out((plain.size() + bs - 1) / bs * bs, 0);
  std::copy(plain.begin(), plain.end(), out.begin());

  const uint8_t* previous = iv.data();
  for (size_t off = 0; off < out.size(); off += bs) {
    uint8_t* block = out.data() + off;
    for (size_t k = 0; k < bs; ++k) block[k] ^= previous[k];
    cipher.EncryptBlock(block, block);
    previous = block;
  }
  return out;
}

std::vector<uint8_t> CbcDecrypt(const Rijndael& cipher, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipherText) {
  const size_t bs = cipher.BlockBytes();
  assert(iv.size() == bs);
  if (cipherText.size() % bs != 0) {
    throw CryptographicError("cipher text is not a whole number of blocks");
  }
  std::vector<uint8_t> out(cipherText.size());
  const uint8_t* previous = iv.data();
  for (size_t off = 0; off < out.size(); off += bs) {
    uint8_t* block = out.data() + off;
    cipher.DecryptBlock(cipherText.data() + off, block);
    for (size_t k = 0; k < bs; ++k) block[k] ^= previous[k];
    previous = cipherText.data() + off;
  }
  return out;
}

}  // namespace KQ::detail
