// Hash128: its text form, the parser's strictness, the digest and value semantics.
#include "engine/data/hash128.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace engine {
namespace {

// Feeds Hash128 text and bytes and judges what comes back by its printed form, its bytes and its
// comparisons. Parsing is tried on a table of accepted and refused spellings, digests against
// known MD5 values. The later tests lean on those two: they build their values with Parse and
// OfText, then check round trips, order and lookup in a hash set. The tests share no state, so
// they can run in any order.
TEST(Hash128, ParsesExactly32HexDigits) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"0123456789abcdef0123456789abcdef", true},    {"0123456789ABCDEF0123456789ABCDEF", true},
      {"0123456789aBcDeF0123456789AbCdEf", true},    {"0123456789abcdef0123456789abcde", false},  // 31
      {"0123456789abcdef0123456789abcdef0", false},                                               // 33
      {"0123456789abcdef0123456789abcdeg", false},   {"0x23456789abcdef0123456789abcdef", false},
      {"0x0123456789abcdef0123456789abcdef", false}, {" 123456789abcdef0123456789abcdef", false},
      {"0123456789abcdef 123456789abcdef", false},   {"0123456789abcdef0123456789abcde ", false},
      {"+123456789abcdef0123456789abcdef", false},   {"", false},
  };
  for (const auto& c : cases) {
    auto r = Hash128::Parse(c.text);
    EXPECT_EQ(r.IsOk(), c.ok) << '"' << c.text << '"';
    // The accepted rows spell one value in different letter case, so a single expected string
    // serves them all: ToString prints lower case whatever was parsed.
    if (r && c.ok) {
      EXPECT_EQ(r->ToString(), "0123456789abcdef0123456789abcdef");
    }
  }
}

TEST(Hash128, DigestsAreMd5) {
  EXPECT_EQ(Hash128::OfText("").ToString(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hash128::OfText("abc").ToString(), "900150983cd24fb0d6963f7d28e17f72");
  const std::string text = "any bytes \xff\x00 at all";
  EXPECT_EQ(Hash128::OfText(text), Hash128::OfBytes(AsBytes(text)));
}

TEST(Hash128, TextAndBytesRoundTrip) {
  const Hash128 h = Hash128::OfText("content");
  auto parsed = Hash128::Parse(h.ToString());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, h);
  EXPECT_EQ(Hash128::FromBytes(h.Bytes()), h);
  EXPECT_EQ(h.Bytes()[0], 0x9a) << "first text digits are the first byte";
}

TEST(Hash128, ZeroOrderAndHashing) {
  EXPECT_TRUE(Hash128().IsZero());
  EXPECT_TRUE(Hash128::Parse(std::string(32, '0'))->IsZero());
  EXPECT_FALSE(Hash128::OfText("").IsZero());
  EXPECT_FALSE(Hash128::Parse("00000000000000000000000000000001")->IsZero()) << "the last byte counts";

  const Hash128 low = *Hash128::Parse("00000000000000000000000000000001");
  // The two values mirror each other: low has its only set bit in the last byte, high in the
  // first. A comparison that began at the last byte would put them the other way round.
  const Hash128 high = *Hash128::Parse("10000000000000000000000000000000");
  EXPECT_LT(low, high) << "the first byte weighs most, as in the text";
  EXPECT_NE(low, high);

  std::unordered_set<Hash128> set{low, high, Hash128::OfText("")};
  EXPECT_EQ(set.size(), 3u);
  // These are the digits of the empty text's digest in upper case. Finding the element that OfText
  // put in shows that equal values hash alike, however they were made.
  EXPECT_EQ(set.count(*Hash128::Parse("D41D8CD98F00B204E9800998ECF8427E")), 1u);
}

}  // namespace
}  // namespace engine
