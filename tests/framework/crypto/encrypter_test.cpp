// Encrypter's Rijndael flavour (zero filling) and AES flavour (PKCS#7): vectors, lengths and failures.
#include "framework/crypto/encrypter.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "framework/crypto/crypto_errors.h"
#include "tests/framework/crypto/crypto_test_util.h"

namespace KQ::test {
namespace {

const std::string kKey16 = "0123456789abcdef";

std::vector<uint8_t> CountingIv(size_t length, uint8_t first) {
  std::vector<uint8_t> iv(length);
  for (size_t i = 0; i < length; ++i) iv[i] = static_cast<uint8_t>(first + i);
  return iv;
}

std::vector<uint8_t> ZeroFilled(std::vector<uint8_t> bytes, size_t length) {
  bytes.resize(length, 0);
  return bytes;
}

template <typename Error>
std::string ParamNameOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.ParamName();
  }
  return "<no throw>";
}

// Vectors made by an independent implementation: Rijndael, CBC, zero filling, 256-bit block.
TEST(EncrypterTest, Rijndael256MatchesIndependentVectors) {
  const std::vector<uint8_t> iv = CountingIv(32, 0xa0);
  EXPECT_EQ(Encrypter::Encrypt(Bytes("Lorem ipsum dolor sit amet, cons"), "0123456789abcdef", iv),
            Hex("825099057e990f9001e18a9a18a35ef7f3b1ccccb83580ebf6bb79bbdfa1c92c"));
  EXPECT_EQ(Encrypter::Encrypt(Bytes("Lorem ipsum dolor sit amet, conse"), "0123456789abcdefghijklmn", iv),
            Hex("4b9a0d87ddc94d548c812a12bfeb2be3f41c93b2cc6cfc87727894a50f5bfa4e"
                "42efbf7873a79692c45c8c5b15cc2691383d70b3f38574e4a5cc60bc013e31fb"));
}

// NIST SP 800-38A F.2.1/F.2.3/F.2.5 (CBC-AES, first block): binary keys travel as key strings.
struct AesVector {
  const char* key;
  const char* cipher;
};
const AesVector kAesVectors[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "4f021db243bc633d7178183a9fa071e8"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "f58c4c04d6e5f1ba779eabfb5f7bfbd6"},
};

TEST(EncrypterTest, KeyLengthSelectsTheAesKeySizeInBothFlavours) {
  const std::vector<uint8_t> iv = Hex("000102030405060708090a0b0c0d0e0f");
  const std::vector<uint8_t> plain = Hex("6bc1bee22e409f96e93d7e117393172a");
  for (const AesVector& v : kAesVectors) {
    SCOPED_TRACE(v.key);
    const std::string key = Str(Hex(v.key));
    EXPECT_EQ(Encrypter::Encrypt(plain, key, iv, 128), Hex(v.cipher));
    const std::vector<uint8_t> aes = Encrypter::EncryptByAES(plain, key, iv);
    ASSERT_EQ(aes.size(), 32u);  // a whole block still gets a full padding block
    EXPECT_EQ(std::vector<uint8_t>(aes.begin(), aes.begin() + 16), Hex(v.cipher));
  }
}

TEST(EncrypterTest, ZeroFillingLengthsAndDecryptKeepsTheFilling) {
  struct Case {
    size_t plainLength;
    int32_t blockSize;
    size_t cipherLength;
  };
  const Case cases[] = {{0, 256, 0},   {32, 256, 32}, {32, 128, 32}, {5, 128, 16},
                        {33, 256, 64}, {17, 192, 24}, {48, 192, 48}, {1, 256, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plainLength << " bytes, block " << c.blockSize);
    std::vector<uint8_t> plain(c.plainLength);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);  // no zeros
    const std::vector<uint8_t> iv = CountingIv(static_cast<size_t>(c.blockSize / 8), 0x10);

    const std::vector<uint8_t> encrypted = Encrypter::Encrypt(plain, kKey16, iv, c.blockSize);
    EXPECT_EQ(encrypted.size(), c.cipherLength);
    EXPECT_EQ(Encrypter::Decrypt(encrypted, kKey16, iv, c.blockSize), ZeroFilled(plain, c.cipherLength));
  }
}

TEST(EncrypterTest, StringFormsRoundTripWithTrailingNulCharacters) {
  const std::vector<uint8_t> iv = Encrypter::GetIV(128);
  const std::string encrypted = Encrypter::Encrypt(std::string("Hello"), kKey16, iv, 128);
  EXPECT_EQ(encrypted.size(), 24u);  // Base64 of one 16-byte block
  EXPECT_EQ(Encrypter::Decrypt(encrypted, kKey16, iv, 128), std::string("Hello") + std::string(11, '\0'));

  const std::string text = "caf\xC3\xA9 \xE2\x82\xAC";  // multi-byte UTF-8 survives unchanged
  EXPECT_EQ(Encrypter::Decrypt(Encrypter::Encrypt(text, kKey16, iv, 128), kKey16, iv, 128),
            text + std::string(16 - text.size(), '\0'));

  EXPECT_EQ(Encrypter::Encrypt(std::string(), kKey16, iv, 128), "");
  EXPECT_EQ(Encrypter::Decrypt(std::string(), kKey16, iv, 128), "");
}

TEST(EncrypterTest, DecryptStringRejectsTextThatIsNotBase64) {
  const std::vector<uint8_t> iv = Encrypter::GetIV(128);
  EXPECT_THROW(Encrypter::Decrypt(std::string("AAAA AAAAAAAAAAAAAAAAAA=="), kKey16, iv, 128), CryptoFormatError);
  EXPECT_THROW(Encrypter::Decrypt(std::string("not base64"), kKey16, iv, 128), CryptoFormatError);
}

TEST(EncrypterTest, AesFlavourPadsAFullBlockAndZeroesItsPlaceOnDecrypt) {
  const std::vector<uint8_t> iv = Encrypter::GetIVForAES();
  const std::vector<uint8_t> plain = Bytes("sixteen bytes!!!");
  const std::vector<uint8_t> encrypted = Encrypter::EncryptByAES(plain, kKey16, iv);
  ASSERT_EQ(encrypted.size(), 32u);
  EXPECT_EQ(Encrypter::DecryptByAES(encrypted, kKey16, iv), ZeroFilled(plain, 32));
  EXPECT_EQ(Encrypter::EncryptByAES({}, kKey16, iv).size(), 16u);
}

// The core promise: at a 128-bit block our Rijndael is AES, for any key size, IV and length.
TEST(EncrypterTest, Rijndael128AndAesFlavourAgreeWithOpenSsl) {
  std::mt19937 rng(20240611);
  auto randomBytes = [&](size_t n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
  };
  const size_t keyLengths[] = {16, 24, 32};
  for (int round = 0; round < 300; ++round) {
    const std::vector<uint8_t> key = randomBytes(keyLengths[round % 3]);
    const std::vector<uint8_t> iv = randomBytes(16);
    const std::vector<uint8_t> plain = randomBytes(rng() % 200);
    const std::vector<uint8_t> filled = ZeroFilled(plain, (plain.size() + 15) / 16 * 16);
    SCOPED_TRACE(testing::Message() << "round " << round << ", key " << key.size() << ", length " << plain.size());

    const std::vector<uint8_t> ours = Encrypter::Encrypt(plain, Str(key), iv, 128);
    ASSERT_EQ(ours, OpenSslAesCbc(true, false, key, iv, filled));
    ASSERT_EQ(Encrypter::Decrypt(ours, Str(key), iv, 128), filled);

    const std::vector<uint8_t> aes = Encrypter::EncryptByAES(plain, Str(key), iv);
    ASSERT_EQ(aes, OpenSslAesCbc(true, true, key, iv, plain));
    ASSERT_EQ(Encrypter::DecryptByAES(aes, Str(key), iv), ZeroFilled(plain, aes.size()));
  }
}

TEST(EncrypterTest, KeyMustBe16_24Or32Utf8Bytes) {
  struct Case {
    std::string key;
    bool valid;
  };
  const std::string e = "\xC3\xA9";  // one character, two UTF-8 bytes
  const Case cases[] = {
      {std::string(16, 'k'), true},
      {std::string(24, 'k'), true},
      {std::string(32, 'k'), true},
      {std::string(31, 'k'), false},
      {std::string(15, 'k'), false},
      {std::string(33, 'k'), false},
      {"", false},
      {e + e + e + e + e + e + e + e, true},  // 8 characters, 16 bytes
      {e + std::string(15, 'k'), false},      // 16 characters, 17 bytes
  };
  const std::vector<uint8_t> data(16, 0x42);
  const std::vector<uint8_t> iv16(16, 1);
  const std::vector<uint8_t> iv32(32, 1);
  const std::function<void(const std::string&)> operations[] = {
      [&](const std::string& k) { Encrypter::Encrypt(data, k, iv32); },
      [&](const std::string& k) { Encrypter::Decrypt(data, k, iv16, 128); },
      [&](const std::string& k) { Encrypter::EncryptByAES(data, k, iv16); },
      [&](const std::string& k) { Encrypter::DecryptByAES(Encrypter::EncryptByAES(data, kKey16, iv16), k, iv16); },
  };
  for (size_t op = 0; op < std::size(operations); ++op) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "operation " << op << ", key of " << c.key.size() << " bytes");
      if (c.valid) {
        // A wrong key may make AES padding fail; only the key check itself matters here.
        try {
          operations[op](c.key);
        } catch (const CryptoArgumentError& error) {
          ADD_FAILURE() << error.what();
        } catch (const CryptographicError&) {
        }
      } else {
        EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { operations[op](c.key); }), "prmKey");
      }
    }
  }
}

TEST(EncrypterTest, IvMustBeOneBlockLong) {
  struct Case {
    int32_t blockSize;
    size_t ivLength;
  };
  const Case cases[] = {{256, 16}, {128, 32}, {128, 0}, {128, 15}, {192, 32}, {256, 24}};
  const std::vector<uint8_t> data(32, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "block " << c.blockSize << ", IV " << c.ivLength);
    const std::vector<uint8_t> iv(c.ivLength, 3);
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::Encrypt(data, kKey16, iv, c.blockSize); }), "prmIV");
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::Decrypt(data, kKey16, iv, c.blockSize); }), "prmIV");
  }
  const std::vector<uint8_t> iv32(32, 3);
  EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::EncryptByAES(data, kKey16, iv32); }), "prmIV");
  EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::DecryptByAES(data, kKey16, iv32); }), "prmIV");
}

TEST(EncrypterTest, UnsupportedBlockSizesFailInEveryOperation) {
  const std::vector<uint8_t> data(16, 7);
  for (const int32_t size : {0, 64, 160, 224, 512, -128}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::Encrypt(data, kKey16, std::nullopt, size); }),
              "defaultBlockSize");
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::Decrypt(data, kKey16, std::nullopt, size); }),
              "defaultBlockSize");
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::GetIV(size); }), "defaultBlockSize");
  }
  for (const int32_t size : {192, 256, 0}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::EncryptByAES(data, kKey16, std::nullopt, size); }),
              "defaultBlockSize");
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::DecryptByAES(data, kKey16, std::nullopt, size); }),
              "defaultBlockSize");
    EXPECT_EQ(ParamNameOf<CryptoArgumentError>([&] { Encrypter::GetIVForAES(size); }), "defaultBlockSize");
  }
}

TEST(EncrypterTest, FreshIvsHaveTheBlockLengthAndDiffer) {
  EXPECT_EQ(Encrypter::GetIV().size(), 32u);
  EXPECT_EQ(Encrypter::GetIV(128).size(), 16u);
  EXPECT_EQ(Encrypter::GetIV(192).size(), 24u);
  EXPECT_EQ(Encrypter::GetIVForAES().size(), 16u);
  EXPECT_NE(Encrypter::GetIV(), Encrypter::GetIV());
  EXPECT_NE(Encrypter::GetIVForAES(), Encrypter::GetIVForAES());
}

TEST(EncrypterTest, WithoutAnIvOnlyTheFirstBlockIsLost) {
  // Each call draws its own hidden IV, and CBC lets a wrong IV spoil the first block only.
  const std::vector<uint8_t> plain = Bytes("first block 16b.second block 16b.third block 16b.");
  const std::vector<uint8_t> decrypted =
      Encrypter::Decrypt(Encrypter::Encrypt(plain, kKey16, std::nullopt, 128), kKey16, std::nullopt, 128);
  const std::vector<uint8_t> filled = ZeroFilled(plain, 64);
  ASSERT_EQ(decrypted.size(), 64u);
  EXPECT_NE(std::vector<uint8_t>(decrypted.begin(), decrypted.begin() + 16),
            std::vector<uint8_t>(filled.begin(), filled.begin() + 16));
  EXPECT_EQ(std::vector<uint8_t>(decrypted.begin() + 16, decrypted.end()),
            std::vector<uint8_t>(filled.begin() + 16, filled.end()));
}

TEST(EncrypterTest, CipherTextsThatAreNotWholeBlocksFail) {
  const std::vector<uint8_t> iv16(16, 9), iv32(32, 9);
  EXPECT_THROW(Encrypter::Decrypt(std::vector<uint8_t>(5), kKey16, iv16, 128), CryptographicError);
  EXPECT_THROW(Encrypter::Decrypt(std::vector<uint8_t>(17), kKey16, iv16, 128), CryptographicError);
  EXPECT_THROW(Encrypter::Decrypt(std::vector<uint8_t>(16), kKey16, iv32, 256), CryptographicError);
  EXPECT_THROW(Encrypter::DecryptByAES(std::vector<uint8_t>(15), kKey16, iv16), CryptographicError);
  EXPECT_THROW(Encrypter::DecryptByAES(std::vector<uint8_t>(17), kKey16, iv16), CryptographicError);
  // PKCS#7 output is never empty, so an empty AES cipher text is damaged data.
  EXPECT_THROW(Encrypter::DecryptByAES(std::vector<uint8_t>(), kKey16, iv16), CryptographicError);
}

TEST(EncrypterTest, AesRejectsDamagedPadding) {
  const std::vector<uint8_t> iv = Encrypter::GetIVForAES();
  const std::vector<uint8_t> good = Encrypter::EncryptByAES(Bytes("sixteen bytes!!!"), kKey16, iv);
  // Flipping a bit of the first cipher block flips the same bit of the second (all-padding) plain block.
  for (const size_t position : {size_t{15}, size_t{0}}) {
    SCOPED_TRACE(position);
    std::vector<uint8_t> damaged = good;
    damaged[position] ^= 0x01;
    EXPECT_THROW(Encrypter::DecryptByAES(damaged, kKey16, iv), CryptographicError);
  }
}

}  // namespace
}  // namespace KQ::test
