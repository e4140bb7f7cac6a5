// HMAC-SHA256 against RFC 4231's vectors, and the constant-time comparison.
#include "engine/data/hmac.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Runs HMAC-SHA256 over a table of keys and messages with known MACs, and the equality helper over
// pairs of strings with known answers. Each MAC row goes through both the hex function and the raw
// one. The tables hold std::string, so their entries carry a length of their own and may contain
// bytes that are not text.
TEST(HmacSha256, MatchesPublishedVectors) {
  const struct {
    const char* what;
    // A key may have any length. The 131 bytes of case 6 exceed SHA-256's block of 64, so HMAC
    // hashes that key first and uses the digest in its place.
    std::string key;
    std::string data;
    const char* mac;
  } cases[] = {
      {"RFC 4231 case 1", std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"RFC 4231 case 2", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"RFC 4231 case 6: key longer than a block", std::string(131, '\xaa'),
       "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"empty key and data", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HmacSha256Hex(AsBytes(c.key), AsBytes(c.data)), c.mac);
    EXPECT_EQ(ToLowerHex(HmacSha256(AsBytes(c.key), AsBytes(c.data))), c.mac);
  }
}

TEST(ConstantTimeEquals, ComparesEveryByteAndTheLength) {
  using namespace std::string_literals;
  const struct {
    // The s suffix on the rows with a NUL keeps all three characters. Built from a plain literal,
    // both sides would end at the NUL and be just "a", and the unequal row would compare equal.
    std::string a, b;
    bool equal;
  } cases[] = {
      {"", "", true},           {"abc", "abc", true}, {"abc", "abd", false},     {"xbc", "abc", false},
      {"abc", "ab", false},     {"", "a", false},     {"a\0b"s, "a\0c"s, false},  // past an embedded NUL: not a
                                                                                  // C-string compare
      {"a\0b"s, "a\0b"s, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConstantTimeEquals(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
}

}  // namespace
}  // namespace engine
