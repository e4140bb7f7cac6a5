// EscapeUrl: which bytes stay and how the rest are written.
#include "framework/core/url_escape.h"

#include <gtest/gtest.h>

namespace KQ {
namespace {

struct EscapeCase {
  const char* text;
  const char* escaped;
};

class EscapeUrlTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeUrlTest, EncodesAsExpected) { EXPECT_EQ(EscapeUrl(GetParam().text), GetParam().escaped); }

INSTANTIATE_TEST_SUITE_P(Cases, EscapeUrlTest,
                         ::testing::Values(EscapeCase{"", ""}, EscapeCase{"AZaz09-_.~", "AZaz09-_.~"},
                                           EscapeCase{"a b", "a%20b"},
                                           EscapeCase{"a+b&c=d?e/f#g", "a%2Bb%26c%3Dd%3Fe%2Ff%23g"},
                                           EscapeCase{"100%", "100%25"}, EscapeCase{"\n", "%0A"},
                                           // Multi-byte UTF-8: every byte, upper-case hex.
                                           EscapeCase{"é", "%C3%A9"},
                                           EscapeCase{"ステージ1",
                                                      "%E3%82%B9%E3%83%86%E3%83%BC%E3%82%B8"
                                                      "1"},
                                           EscapeCase{"😀", "%F0%9F%98%80"}));

}  // namespace
}  // namespace KQ
