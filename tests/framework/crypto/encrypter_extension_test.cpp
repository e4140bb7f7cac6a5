// Password-based encryption: the PBKDF2 derivation and its split into key and IV, and the argument rules.
#include "framework/crypto/encrypter_extension.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "framework/crypto/crypto_errors.h"
#include "framework/crypto/encrypter.h"
#include "tests/framework/crypto/crypto_test_util.h"

namespace KQ::test {
namespace {

const std::string kPassword = "correct horse";
const std::string kSalt = "saltsalt";

// Made with `openssl enc -aes-256-cbc -pbkdf2 -iter 1000 -md sha1` (key then IV from one derivation)
// over the zero-filled text: an outside check of iterations, hash and split at a 128-bit block.
TEST(EncrypterExtensionTest, MatchesAnIndependentPbkdf2Derivation) {
  EXPECT_EQ(EncrypterExtension::EncryptByPassword(kPassword, kSalt, Bytes("Lorem ipsum dolor sit amet"), 256, 128),
            Hex("fa712985a734343d3a6aef911acb2631dd97562817048ce97db255a5db7dfe2e"));
}

// For every key/block pair the derived bytes are key first, then IV, from one derivation.
TEST(EncrypterExtensionTest, KeyThenIvFromOneContinuousDerivation) {
  const std::vector<uint8_t> plain = Bytes("some bytes that span more than one block");
  for (const auto& [keySize, blockSize] : {std::pair{256, 256}, {128, 256}, {192, 128}, {256, 192}, {128, 128}}) {
    SCOPED_TRACE(testing::Message() << "key " << keySize << ", block " << blockSize);
    const size_t keyBytes = static_cast<size_t>(keySize / 8), ivBytes = static_cast<size_t>(blockSize / 8);
    std::vector<uint8_t> derived(keyBytes + ivBytes);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(kPassword.data(), static_cast<int>(kPassword.size()),
                                     reinterpret_cast<const uint8_t*>(kSalt.data()), static_cast<int>(kSalt.size()),
                                     1000, static_cast<int>(derived.size()), derived.data()),
              1);
    const std::string key(derived.begin(), derived.begin() + static_cast<std::ptrdiff_t>(keyBytes));
    const std::vector<uint8_t> iv(derived.begin() + static_cast<std::ptrdiff_t>(keyBytes), derived.end());

    const std::vector<uint8_t> encrypted =
        EncrypterExtension::EncryptByPassword(kPassword, kSalt, plain, keySize, blockSize);
    EXPECT_EQ(encrypted, Encrypter::Encrypt(plain, key, iv, blockSize));
    EXPECT_EQ(EncrypterExtension::DecryptByPassword(kPassword, kSalt, encrypted, keySize, blockSize),
              Encrypter::Decrypt(encrypted, key, iv, blockSize));
  }
}

TEST(EncrypterExtensionTest, EqualInputsGiveEqualCipherTextsAndTheSaltMatters) {
  const std::string text = "hello";
  const std::string once = EncrypterExtension::EncryptByPassword(kPassword, kSalt, text);
  EXPECT_EQ(once, EncrypterExtension::EncryptByPassword(kPassword, kSalt, text));
  EXPECT_NE(once, EncrypterExtension::EncryptByPassword(kPassword, "saltsalu", text));
  EXPECT_EQ(EncrypterExtension::DecryptByPassword(kPassword, kSalt, once), text + std::string(27, '\0'));
}

TEST(EncrypterExtensionTest, WrongPasswordGoesUnnoticed) {
  const std::vector<uint8_t> encrypted = EncrypterExtension::EncryptByPassword(kPassword, kSalt, Bytes("secret"));
  const std::vector<uint8_t> decrypted = EncrypterExtension::DecryptByPassword("wrong", kSalt, encrypted);
  EXPECT_EQ(decrypted.size(), encrypted.size());
  EXPECT_NE(decrypted, EncrypterExtension::DecryptByPassword(kPassword, kSalt, encrypted));
}

TEST(EncrypterExtensionTest, RejectsShortSaltsAndUnsupportedSizes) {
  auto paramNameOf = [](auto call) -> std::string {
    try {
      call();
    } catch (const CryptoArgumentError& e) {
      return e.ParamName();
    }
    return "<no throw>";
  };
  const std::vector<uint8_t> data(32, 1);
  EXPECT_EQ(paramNameOf([&] { EncrypterExtension::EncryptByPassword(kPassword, "1234567", data); }), "salt");
  EXPECT_EQ(paramNameOf([&] { EncrypterExtension::DecryptByPassword(kPassword, "", data); }), "salt");
  // The salt's UTF-8 bytes count: four two-byte characters are enough.
  EXPECT_NO_THROW(EncrypterExtension::EncryptByPassword(kPassword, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", data));
  for (const int32_t size : {64, 160, 512, 0}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(paramNameOf([&] { EncrypterExtension::EncryptByPassword(kPassword, kSalt, data, size, 256); }),
              "keySize");
    EXPECT_EQ(paramNameOf([&] { EncrypterExtension::DecryptByPassword(kPassword, kSalt, data, 256, size); }),
              "blockSize");
  }
  EXPECT_THROW(EncrypterExtension::DecryptByPassword(kPassword, kSalt, std::string("@@@@")), CryptoFormatError);
}

}  // namespace
}  // namespace KQ::test
