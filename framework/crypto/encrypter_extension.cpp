// Password-based encryption: key and IV from PBKDF2-HMAC-SHA1, then Rijndael-CBC with zero filling.
#include "framework/crypto/encrypter_extension.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <span>

#include "framework/crypto/base64.h"
#include "framework/crypto/crypto_errors.h"
#include "framework/crypto/detail/cbc.h"
#include "framework/crypto/detail/parameters.h"
#include "framework/crypto/detail/rijndael.h"
#include "framework/crypto/detail/utf8.h"

namespace KQ {
namespace {

// Fixed by the stored data and the other side of the protocol, not a tuning knob.
constexpr int kIterations = 1000;
constexpr size_t kMinSaltBytes = 8;

// Key material of one derivation, wiped when it goes out of scope.
class DerivedKey {
 public:
  DerivedKey(const std::string& password, const std::string& salt, int32_t keySize, int32_t blockSize) {
    const std::span<const uint8_t> saltBytes = detail::Utf8Bytes(salt);
    if (saltBytes.size() < kMinSaltBytes) {
      throw CryptoArgumentError("salt", "salt must be at least 8 UTF-8 bytes");
    }
    keyBytes_ = detail::RijndaelBytes(keySize, "keySize");
    blockBytes_ = detail::RijndaelBytes(blockSize, "blockSize");
    if (password.size() > INT_MAX) throw CryptoArgumentError("password", "password is too long for PBKDF2");
    if (saltBytes.size() > INT_MAX) throw CryptoArgumentError("salt", "salt is too long for PBKDF2");
    // One continuous derivation, split key first, IV second.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), saltBytes.data(),
                          static_cast<int>(saltBytes.size()), kIterations, EVP_sha1(),
                          static_cast<int>(keyBytes_ + blockBytes_), material_) != 1) {
      ERR_clear_error();
      throw CryptographicError("PBKDF2 derivation failed");
    }
  }
  ~DerivedKey() { OPENSSL_cleanse(material_, sizeof(material_)); }
  DerivedKey(const DerivedKey&) = delete;
  DerivedKey& operator=(const DerivedKey&) = delete;

  std::span<const uint8_t> Key() const { return {material_, keyBytes_}; }
  std::span<const uint8_t> Iv() const { return {material_ + keyBytes_, blockBytes_}; }
  size_t BlockBytes() const { return blockBytes_; }

 private:
  size_t keyBytes_ = 0;
  size_t blockBytes_ = 0;
  uint8_t material_[64] = {};  // at most a 256-bit key and a 256-bit IV
};

std::vector<uint8_t> Encrypt(const std::string& password, const std::string& salt, std::span<const uint8_t> plain,
                             int32_t keySize, int32_t blockSize) {
  const DerivedKey derived(password, salt, keySize, blockSize);
  const detail::Rijndael cipher(derived.Key(), derived.BlockBytes());
  return detail::CbcEncryptZeroFilled(cipher, derived.Iv(), plain);
}

}  // namespace

std::string EncrypterExtension::EncryptByPassword(const std::string& password, const std::string& salt,
                                                  const std::string& prmToEncrypt, int32_t keySize, int32_t blockSize) {
  return Base64Encode(Encrypt(password, salt, detail::Utf8Bytes(prmToEncrypt), keySize, blockSize));
}

std::vector<uint8_t> EncrypterExtension::EncryptByPassword(const std::string& password, const std::string& salt,
                                                           const std::vector<uint8_t>& toEncrypt, int32_t keySize,
                                                           int32_t blockSize) {
  return Encrypt(password, salt, toEncrypt, keySize, blockSize);
}

std::string EncrypterExtension::DecryptByPassword(const std::string& password, const std::string& salt,
                                                  const std::string& prmToDecrypt, int32_t keySize, int32_t blockSize) {
  return detail::DecodeUtf8(DecryptByPassword(password, salt, Base64Decode(prmToDecrypt), keySize, blockSize));
}

std::vector<uint8_t> EncrypterExtension::DecryptByPassword(const std::string& password, const std::string& salt,
                                                           const std::vector<uint8_t>& toDecrypt, int32_t keySize,
                                                           int32_t blockSize) {
  const DerivedKey derived(password, salt, keySize, blockSize);
  const detail::Rijndael cipher(derived.Key(), derived.BlockBytes());
  return detail::CbcDecrypt(cipher, derived.Iv(), toDecrypt);
}

}  // namespace KQ
