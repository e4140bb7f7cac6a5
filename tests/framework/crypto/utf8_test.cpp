// Decoding decrypted bytes as UTF-8: well-formed text passes untouched, each ill-formed part becomes U+FFFD.
#include "framework/crypto/detail/utf8.h"

#include <gtest/gtest.h>

namespace KQ::test {
namespace {

TEST(Utf8Test, ReplacesEachMaximalIllFormedSubpart) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {std::string("nul\0\0", 5), std::string("nul\0\0", 5)},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // 2-, 3-, 4-byte forms
      {"a\xFF"
       "b",
       "a" + r + "b"},
      {"\x80\x80", r + r},  // stray continuation bytes
      {"\xE2\x82"
       "a",
       r + "a"},                            // truncated sequence is one replacement
      {"\xE2\x82", r},                      // truncated at the end
      {"\xC0\xAF", r + r},                  // overlong lead
      {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
      {"\xF0\x9F\x98"
       "\xC3\xA9",
       r + "\xC3\xA9"},  // broken 4-byte form, then a good character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(detail::DecodeUtf8({reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size()}), c.out);
  }
}

}  // namespace
}  // namespace KQ::test
