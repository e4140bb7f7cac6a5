// Symmetric encryption of bytes and strings with a key string and a caller-chosen IV: Rijndael-CBC
// with zero-byte filling, and AES-CBC with PKCS#7.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace KQ {

/// Stateless encryption helper; every call builds and releases its own cipher, so any thread may
/// call at any time. Failures throw CryptoArgumentError, CryptoFormatError or CryptographicError
/// (framework/crypto/crypto_errors.h). Keys are the UTF-8 bytes of `prmKey`, used as they are:
/// 16, 24 or 32 bytes. An absent IV means a fresh random one that is never handed out, so the
/// first block cannot be recovered by anyone: pass the IV whenever the data must come back.
class Encrypter {
 public:
  Encrypter() = delete;

  /// Key size in bits set before every key; the key's own length then decides.
  static constexpr int32_t DefaultKeySize = 256;
  /// Default block size in bits of the Rijndael flavour.
  static constexpr int32_t DefaultBlockSize = 256;
  /// Default (and only) block size in bits of the AES flavour.
  static constexpr int32_t DefaultBlockSizeForAES = 128;

  /// Base64 of Encrypt() applied to the UTF-8 bytes of `prmTextToEncrypt`.
  static std::string Encrypt(const std::string& prmTextToEncrypt, const std::string& prmKey,
                             const std::optional<std::vector<uint8_t>>& prmIV = std::nullopt,
                             int32_t defaultBlockSize = DefaultBlockSize);

  /// Rijndael-CBC at `defaultBlockSize` bits (128, 192 or 256); a last partial block is filled with
  /// zeros, nothing is added to whole blocks (empty in, empty out). `prmIV` is block size / 8 bytes.
  static std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& toEncrypt, const std::string& prmKey,
                                      const std::optional<std::vector<uint8_t>>& prmIV = std::nullopt,
                                      int32_t defaultBlockSize = DefaultBlockSize);

  /// Decrypt() of the Base64-decoded text, read as UTF-8 (ill-formed bytes become U+FFFD). The
  /// text ends in the U+0000 characters of the zero filling.
  static std::string Decrypt(const std::string& prmTextToDecrypt, const std::string& prmKey,
                             const std::optional<std::vector<uint8_t>>& prmIV = std::nullopt,
                             int32_t defaultBlockSize = DefaultBlockSize);

  /// Inverse of Encrypt(): returns exactly as many bytes as `toDecrypt`, the zero filling included.
  /// A wrong key or IV is not noticed. `toDecrypt` must be whole blocks.
  static std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& toDecrypt, const std::string& prmKey,
                                      const std::optional<std::vector<uint8_t>>& prmIV = std::nullopt,
                                      int32_t defaultBlockSize = DefaultBlockSize);

  /// A fresh IV of `defaultBlockSize` / 8 bytes from a cryptographically secure source.
  static std::vector<uint8_t> GetIV(int32_t defaultBlockSize = DefaultBlockSize);

  /// AES-CBC with PKCS#7 (always 1 to 16 bytes added). `prmIV` is 16 bytes or absent;
  /// `defaultBlockSize` must be 128.
  static std::vector<uint8_t> EncryptByAES(const std::vector<uint8_t>& toEncrypt, const std::string& prmKey,
                                           const std::optional<std::vector<uint8_t>>& prmIV,
                                           int32_t defaultBlockSize = DefaultBlockSizeForAES);

  /// Inverse of EncryptByAES(): as many bytes as `toDecrypt`, the plain bytes followed by zeros where
  /// the padding was. Throws CryptographicError for partial blocks or bad padding (often a wrong key).
  static std::vector<uint8_t> DecryptByAES(const std::vector<uint8_t>& toDecrypt, const std::string& prmKey,
                                           const std::optional<std::vector<uint8_t>>& prmIV,
                                           int32_t defaultBlockSize = DefaultBlockSizeForAES);

  /// A fresh 16-byte IV from a cryptographically secure source; `defaultBlockSize` must be 128.
  static std::vector<uint8_t> GetIVForAES(int32_t defaultBlockSize = DefaultBlockSizeForAES);
};

}  // namespace KQ
