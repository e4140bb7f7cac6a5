// Our Rijndael block cipher against published single-block vectors for every block length.
#include "framework/crypto/detail/rijndael.h"

#include <gtest/gtest.h>

#include "framework/crypto/crypto_errors.h"
#include "tests/framework/crypto/crypto_test_util.h"

namespace KQ::test {
namespace {

struct BlockVector {
  const char* name;
  const char* key;
  const char* plain;
  const char* cipher;
};

void PrintTo(const BlockVector& v, std::ostream* os) { *os << v.name; }

// Block 128: FIPS-197 appendix C. Blocks 192 and 256: Brian Gladman's Rijndael vector set.
const BlockVector kVectors[] = {
    {"b128_k128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"b128_k192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"b128_k256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"b192_k128", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e03707344a4093822299f31d",
     "b24d275489e82bb8f7375e0d5fcdb1f481757c538b65148a"},
    {"b192_k192", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d", "725ae43b5f3161de806a7c93e0bca93c967ec1ae1b71e1cf"},
    {"b192_k256", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d", "0ebacf199e3315c2e34b24fcc7c46ef4388aa475d66c194c"},
    {"b256_k128", "2b7e151628aed2a6abf7158809cf4f3c",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "7d15479076b69a46ffb3b3beae97ad8313f622f67fedb487de9f06b9ed9c8f19"},
    {"b256_k192", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da5",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "5d7101727bb25781bf6715b0e6955282b9610e23a43c2eb062699f0ebf5887b2"},
    {"b256_k256", "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
     "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
     "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
};

class RijndaelVectorTest : public ::testing::TestWithParam<BlockVector> {};

TEST_P(RijndaelVectorTest, EncryptsAndDecryptsThePublishedBlock) {
  const BlockVector& v = GetParam();
  const std::vector<uint8_t> plain = Hex(v.plain);
  const detail::Rijndael cipher(Hex(v.key), plain.size());

  std::vector<uint8_t> block = plain;
  cipher.EncryptBlock(block.data(), block.data());
  EXPECT_EQ(block, Hex(v.cipher));
  cipher.DecryptBlock(block.data(), block.data());
  EXPECT_EQ(block, plain);
}

INSTANTIATE_TEST_SUITE_P(Published, RijndaelVectorTest, ::testing::ValuesIn(kVectors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RijndaelTest, RejectsKeyAndBlockLengthsOutsideTheFamily) {
  const std::vector<uint8_t> key16(16), key20(20), key0;
  EXPECT_THROW(detail::Rijndael(key20, 16), CryptoArgumentError);
  EXPECT_THROW(detail::Rijndael(key0, 16), CryptoArgumentError);
  EXPECT_THROW(detail::Rijndael(key16, 20), CryptoArgumentError);
  EXPECT_THROW(detail::Rijndael(key16, 64), CryptoArgumentError);
}

}  // namespace
}  // namespace KQ::test
