// Symmetric encryption of bytes and strings with a key string and a caller-chosen IV.
#include "framework/crypto/encrypter.h"

#include "framework/crypto/base64.h"
#include "framework/crypto/crypto_errors.h"
#include "framework/crypto/detail/aes_cbc.h"
#include "framework/crypto/detail/cbc.h"
#include "framework/crypto/detail/parameters.h"
#include "framework/crypto/detail/rijndael.h"
#include "framework/crypto/detail/secure_random.h"
#include "framework/crypto/detail/utf8.h"

namespace KQ {
namespace {

size_t AesBlockBytes(int32_t defaultBlockSize) {
  if (defaultBlockSize != Encrypter::DefaultBlockSizeForAES) {
    throw CryptoArgumentError("defaultBlockSize",
                              "AES takes only 128-bit blocks, got " + std::to_string(defaultBlockSize));
  }
  return 16;
}

// The byte form of Encrypt(), over a span so the string overload needs no copy of the text.
std::vector<uint8_t> RijndaelEncrypt(std::span<const uint8_t> plain, const std::string& prmKey,
                                     const std::optional<std::vector<uint8_t>>& prmIV, int32_t defaultBlockSize) {
  const size_t blockBytes = detail::RijndaelBytes(defaultBlockSize, "defaultBlockSize");
  detail::CheckKeyString(prmKey);
  const std::vector<uint8_t> iv = detail::IvOrRandom(prmIV, blockBytes);
  const detail::Rijndael cipher(detail::Utf8Bytes(prmKey), blockBytes);
  return detail::CbcEncryptZeroFilled(cipher, iv, plain);
}

}  // namespace

std::string Encrypter::Encrypt(const std::string& prmTextToEncrypt, const std::string& prmKey,
                               const std::optional<std::vector<uint8_t>>& prmIV, int32_t defaultBlockSize) {
  return Base64Encode(RijndaelEncrypt(detail::Utf8Bytes(prmTextToEncrypt), prmKey, prmIV, defaultBlockSize));
}

std::vector<uint8_t> Encrypter::Encrypt(const std::vector<uint8_t>& toEncrypt, const std::string& prmKey,
                                        const std::optional<std::vector<uint8_t>>& prmIV, int32_t defaultBlockSize) {
  return RijndaelEncrypt(toEncrypt, prmKey, prmIV, defaultBlockSize);
}

std::string Encrypter::Decrypt(const std::string& prmTextToDecrypt, const std::string& prmKey,
                               const std::optional<std::vector<uint8_t>>& prmIV, int32_t defaultBlockSize) {
  return detail::DecodeUtf8(Decrypt(Base64Decode(prmTextToDecrypt), prmKey, prmIV, defaultBlockSize));
}

std::vector<uint8_t> Encrypter::Decrypt(const std::vector<uint8_t>& toDecrypt, const std::string& prmKey,
                                        const std::optional<std::vector<uint8_t>>& prmIV, int32_t defaultBlockSize) {
  const size_t blockBytes = detail::RijndaelBytes(defaultBlockSize, "defaultBlockSize");
  detail::CheckKeyString(prmKey);
  const std::vector<uint8_t> iv = detail::IvOrRandom(prmIV, blockBytes);
  const detail::Rijndael cipher(detail::Utf8Bytes(prmKey), blockBytes);
  return detail::CbcDecrypt(cipher, iv, toDecrypt);
}

std::vector<uint8_t> Encrypter::GetIV(int32_t defaultBlockSize) {
  return detail::SecureRandomBytes(detail::RijndaelBytes(defaultBlockSize, "defaultBlockSize"));
}

std::vector<uint8_t> Encrypter::EncryptByAES(const std::vector<uint8_t>& toEncrypt, const std::string& prmKey,
                                             const std::optional<std::vector<uint8_t>>& prmIV,
                                             int32_t defaultBlockSize) {
  const size_t blockBytes = AesBlockBytes(defaultBlockSize);
  detail::CheckKeyString(prmKey);
  const std::vector<uint8_t> iv = detail::IvOrRandom(prmIV, blockBytes);
  return detail::AesCbcPkcs7Encrypt(detail::Utf8Bytes(prmKey), iv, toEncrypt);
}

std::vector<uint8_t> Encrypter::DecryptByAES(const std::vector<uint8_t>& toDecrypt, const std::string& prmKey,
                                             const std::optional<std::vector<uint8_t>>& prmIV,
                                             int32_t defaultBlockSize) {
  const size_t blockBytes = AesBlockBytes(defaultBlockSize);
  detail::CheckKeyString(prmKey);
  const std::vector<uint8_t> iv = detail::IvOrRandom(prmIV, blockBytes);
  return detail::AesCbcPkcs7Decrypt(detail::Utf8Bytes(prmKey), iv, toDecrypt);
}

std::vector<uint8_t> Encrypter::GetIVForAES(int32_t defaultBlockSize) {
  return detail::SecureRandomBytes(AesBlockBytes(defaultBlockSize));
}

}  // namespace KQ
