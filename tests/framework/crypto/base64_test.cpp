// Standard Base64 of the string overloads: agreement with OpenSSL's encoder and strict decoding.
#include "framework/crypto/base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

#include "framework/crypto/crypto_errors.h"

namespace KQ::test {
namespace {

TEST(Base64Test, MatchesOpenSslAndRoundTripsEveryTailLength) {
  std::mt19937 rng(7);
  for (size_t length = 0; length < 70; ++length) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> bytes(length);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    std::string reference(4 * ((length + 2) / 3) + 1, '\0');
    reference.resize(static_cast<size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(reference.data()), bytes.data(), static_cast<int>(length))));

    const std::string encoded = Base64Encode(bytes);
    EXPECT_EQ(encoded, reference);
    EXPECT_EQ(Base64Decode(encoded), bytes);
  }
}

TEST(Base64Test, RejectsAnythingButStrictStandardBase64) {
  const char* bad[] = {
      "QQ",        // unpadded
      "QQ=",       // short padding
      "Q===",      // too much padding
      "====",      // padding only
      "QQ==QQ==",  // padding before the end
      "Q=Q=",      // "=" inside a quad
      "QUJD-_==",  // URL-safe alphabet
      "QUJD\nQQ==",
      " QUJD",  // whitespace is not skipped
      "QUJ\x80",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Base64Decode(text), CryptoFormatError);
  }
}

}  // namespace
}  // namespace KQ::test
