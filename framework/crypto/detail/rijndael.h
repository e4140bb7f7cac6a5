// The Rijndael block cipher with 128-, 192- and 256-bit blocks and keys; at 128-bit blocks it is AES.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace KQ::detail {

/// One expanded Rijndael key for one block length. Immutable after construction, so one instance
/// may serve several threads; the round keys are wiped when it is destroyed.
class Rijndael {
 public:
  /// Expands `key` (16, 24 or 32 bytes) for blocks of `blockBytes` (16, 24 or 32) bytes.
  /// Throws CryptoArgumentError for any other length.
  Rijndael(std::span<const uint8_t> key, size_t blockBytes);
  ~Rijndael();

  Rijndael(const Rijndael&) = delete;
  Rijndael& operator=(const Rijndael&) = delete;

  /// True for the lengths Rijndael takes as key or block: 16, 24 and 32 bytes.
  static bool IsValidLength(size_t bytes) noexcept { return bytes == 16 || bytes == 24 || bytes == 32; }

  /// Block length in bytes.
  size_t BlockBytes() const noexcept { return nb_ * 4; }

  /// Encrypts one block of BlockBytes() bytes; `in` and `out` may be the same buffer.
  void EncryptBlock(const uint8_t* in, uint8_t* out) const noexcept;
  /// Decrypts one block of BlockBytes() bytes; `in` and `out` may be the same buffer.
  void DecryptBlock(const uint8_t* in, uint8_t* out) const noexcept;

 private:
  // 8 columns by 15 round keys is the largest schedule (256-bit block or key).
  static constexpr size_t MaxScheduleWords = 8 * 15;

  size_t nb_;  // columns per block
  size_t nr_;  // rounds
  std::array<uint32_t, MaxScheduleWords> encKeys_{};
  std::array<uint32_t, MaxScheduleWords> decKeys_{};  // for the equivalent inverse cipher
};

}  // namespace KQ::detail
