// Text checks over UTF-16 code units: symbol patterns, surrogates, tags, Base64, upper camel case.
#include "framework/core/input_string_utility.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <clocale>
#include <string>

namespace {

using KQ::InputStringUtility;

const std::string kSun = "\xE2\x98\x80";           // U+2600
const std::string kLastDingbat = "\xE2\x9E\xBF";   // U+27BF
const std::string kPastDingbats = "\xE2\x9F\x80";  // U+27C0
const std::string kSmile = "\xF0\x9F\x98\x80";     // U+1F600, a surrogate pair
const std::string kFffd = "\xEF\xBF\xBD";
const std::string kD7c9 = "\xED\x9F\x89";
const std::string kKana = "\xE3\x81\x82\xE3\x82\xA2";  // あア

TEST(InputStringUtilityTest, CheckPatternAndSurrogate) {
  struct Case {
    const char* what;
    std::string text;
    bool pattern;
    bool surrogate;
  };
  const Case cases[] = {
      {"plain", "hello", false, false},
      {"empty", "", false, false},
      {"sun", "a" + kSun + "b", true, false},
      {"last dingbat", kLastDingbat, true, false},
      {"past the range", kPastDingbats, false, false},
      {"emoji is outside the range", kSmile, false, true},
      {"kana", kKana, false, false},
      {"one U+FFFD", kFffd, false, false},
      {"two U+FFFD", "x" + kFffd + kFffd, true, false},
      {"U+D7C9 then U+FFFD", kD7c9 + kFffd, true, false},
      {"U+D7C9 alone", kD7c9, false, false},
      // Each bad byte becomes its own U+FFFD: two in a row match the first pattern.
      {"two bad bytes", "a\xFF\xFE", true, false},
      {"one bad byte", "a\xFF", false, false},
      {"a truncated sequence then a bad byte", "\xE2\x98\xFF", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputStringUtility::CheckPattern(c.text), c.pattern) << c.what;
    EXPECT_EQ(InputStringUtility::CheckSurrogate(c.text), c.surrogate) << c.what;
  }
}

TEST(InputStringUtilityTest, RemovePatternDropsSymbolsAndSupplementaryCharacters) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a" + kSun + "b" + kSmile + "c", "abc"},
      {kKana + kSmile, kKana},
      {kLastDingbat + kPastDingbats, kPastDingbats},
      // The two-character alternatives never match one character at a time.
      {kFffd + kFffd, kFffd + kFffd},
      {kD7c9 + kFffd, kD7c9 + kFffd},
      {"x\xFF", "x" + kFffd},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(InputStringUtility::RemovePattern(c.in), c.out) << c.in;
}

TEST(InputStringUtilityTest, CheckTagStaysOnOneLine) {
  struct Case {
    const char* text;
    bool tag;
  };
  const Case cases[] = {
      {"a < b", false},
      {"<b>bold</b>", true},
      {"x<\n>", false},
      {"x<\r>", true},
      {"x<\xE2\x80\xA8>", true},  // U+2028 is no line break here
      {"<>", true},
      {"> <", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(InputStringUtility::CheckTag(c.text), c.tag) << c.text;
}

TEST(InputStringUtilityTest, EncodeStringIsBase64OfUtf8) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"foob", "Zm9vYg=="}, {kKana, "44GC44Ki"}};
  for (const Case& c : cases) EXPECT_EQ(InputStringUtility::EncodeString(c.in), c.out) << c.in;
}

TEST(InputStringUtilityTest, ToPascal) {
  // A Turkish default locale (ICU's, and the C library's where it is installed) must not turn
  // i into a dotted capital.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  const icu::Locale previousIcu = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  ASSERT_TRUE(U_SUCCESS(status));
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"user_login/entry", "UserLoginEntry"},
      {"gate/open", "GateOpen"},
      {"already Upper", "AlreadyUpper"},
      {"a1b", "A1b"},
      {"item-id.name", "Item-Id.Name"},
      {"index", "Index"},
      {"__x", "X"},
      {"", ""},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // été: only ASCII letters change
  };
  for (const Case& c : cases) EXPECT_EQ(InputStringUtility::ToPascal(c.in), c.out) << c.in;
  icu::Locale::setDefault(previousIcu, status);
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
