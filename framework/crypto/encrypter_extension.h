// Password-based encryption: key and IV come from PBKDF2-HMAC-SHA1 over a password and a salt,
// then Rijndael-CBC with zero-byte filling does the work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KQ {

/// Stateless; safe from any thread. Key and IV are the first keySize / 8 and the next
/// blockSize / 8 bytes of one PBKDF2-HMAC-SHA1 derivation (1000 iterations) over the UTF-8 password
/// and salt, so equal inputs always give equal cipher texts. Failures throw the kinds of
/// framework/crypto/crypto_errors.h: a salt under 8 UTF-8 bytes, or a key or block size other than
/// 128, 192 or 256 bits, is a CryptoArgumentError.
class EncrypterExtension {
 public:
  EncrypterExtension() = delete;

  /// Base64 of EncryptByPassword() applied to the UTF-8 bytes of `prmToEncrypt`.
  static std::string EncryptByPassword(const std::string& password, const std::string& salt,
                                       const std::string& prmToEncrypt, int32_t keySize = 256, int32_t blockSize = 256);

  /// Rijndael-CBC with zero-byte filling under the derived key and IV; whole blocks get no extra block.
  static std::vector<uint8_t> EncryptByPassword(const std::string& password, const std::string& salt,
                                                const std::vector<uint8_t>& toEncrypt, int32_t keySize = 256,
                                                int32_t blockSize = 256);

  /// DecryptByPassword() of the Base64-decoded text, read as UTF-8 (ill-formed bytes become U+FFFD);
  /// ends in the U+0000 characters of the zero filling.
  static std::string DecryptByPassword(const std::string& password, const std::string& salt,
                                       const std::string& prmToDecrypt, int32_t keySize = 256, int32_t blockSize = 256);

  /// Inverse of EncryptByPassword(): exactly as many bytes as `toDecrypt`, zero filling included.
  /// A wrong password or salt is not noticed.
  static std::vector<uint8_t> DecryptByPassword(const std::string& password, const std::string& salt,
                                                const std::vector<uint8_t>& toDecrypt, int32_t keySize = 256,
                                                int32_t blockSize = 256);
};

}  // namespace KQ
