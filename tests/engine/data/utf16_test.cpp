// UTF-8 <-> UTF-16: valid text both ways, and one U+FFFD per bad sequence.
#include "engine/data/utf16.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Converts small samples between UTF-8 and UTF-16 and compares whole strings, so a lost, added or
// misplaced unit shows up. Valid samples must survive both directions. Damaged ones are tried in
// one direction each, since a replacement character cannot be turned back into the bytes it stands
// for.
TEST(Utf16, ValidTextConvertsBothWays) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"empty", "", u""},
      {"ASCII", "Vorn 1.0", u"Vorn 1.0"},
      {"kana", "\xE3\x81\x8B\xE3\x81\xAA", u"\u304B\u306A"},
      {"emoji outside the BMP: a surrogate pair", "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z"},
      {"an embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

// A sequence ends at the first byte that cannot continue it. In E3 81 z the 81 fits after E3 but z
// does not, so E3 81 becomes one U+FFFD and z is kept. After ED only 80 to 9F may follow, so in ED
// A0 80 each byte is bad by itself and gives three.
TEST(Utf16, EachMaximalBadUtf8SequenceBecomesOneReplacement) {
  const struct {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
      {"three-byte sequence cut short", "a\xE3\x81z", u"a\uFFFDz"},
      {"four-byte sequence cut short at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"overlong slash: C0 is never valid", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"byte FF", "x\xFFy", u"x\uFFFDy"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, LoneSurrogatesBecomeReplacements) {
  // U+FFFD written as UTF-8.
  const std::string kFffd = "\xEF\xBF\xBD";
  const struct {
    const char* what;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"high surrogate between letters", u"a\xD800z", "a" + kFffd + "z"},
      {"low surrogate alone", u"\xDC00", kFffd},
      {"high surrogate at the end", u"ok\xD83D", "ok" + kFffd},
      {"pair reversed", u"\xDE00\xD83D", kFffd + kFffd},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.what;
}

}  // namespace
}  // namespace engine
