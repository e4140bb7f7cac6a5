// Joining URLs and paths and adding query pairs, including the empty and null cases.
#include "framework/assetbundle/string_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"

namespace {

using KQ::AssetBundle::StringExtensions;

TEST(StringExtensionsTest, CombineJoinsWithExactlyOneDelimiter) {
  struct Case {
    std::string url, path, expected;
  };
  // An empty part on either side gives an empty result, not the other part. Only the delimiter at
  // the seam is adjusted, so the trailing slash of "x/" stays.
  for (const Case& c : {Case{"a/", "/b", "a/b"}, Case{"a", "b", "a/b"}, Case{"a/", "b", "a/b"}, Case{"a", "/b", "a/b"},
                        Case{"a", "", ""}, Case{"", "b", ""}, Case{"s/ab", "x/", "s/ab/x/"}})
    EXPECT_EQ(StringExtensions::UrlCombine(c.url, c.path), c.expected) << c.url << " + " << c.path;
  // The path delimiter is a backslash, whatever the platform.
  EXPECT_EQ(StringExtensions::PathCombine("a", "b"), "a\\b");
  EXPECT_EQ(StringExtensions::Combine("a", "b", ""), "");
}

TEST(StringExtensionsTest, QueryPairsAreAppendedUnescapedAndNullValuesSkipped) {
  // A URL that already has a "?" gets "&" before the new pair; otherwise the pair starts the query
  // with "?".
  EXPECT_EQ(StringExtensions::AddQueryString("x?a=1", "b", "2"), "x?a=1&b=2");
  EXPECT_EQ(StringExtensions::AddQueryString("x", "b", "2"), "x?b=2");
  EXPECT_EQ(StringExtensions::AddQueryString("x", "k", "a b&c"), "x?k=a b&c");
  EXPECT_EQ(StringExtensions::AddQueryParameter("x", {{"a", "1"}, {"b", std::nullopt}, {"c", "3"}}), "x?a=1&c=3");
  // With every value null no pair is written, and no dangling "?" either.
  EXPECT_EQ(StringExtensions::AddQueryParameter("x", {{"a", std::nullopt}}), "x");
  EXPECT_EQ(StringExtensions::AddQueryParameter("x", {}), "x");
  try {
    (void)StringExtensions::AddQueryString("x", "", "1");
    ADD_FAILURE() << "an empty key was accepted";
  } catch (const engine::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "key is null or empty");
  }
  // A null value is an error for a single pair, unlike in AddQueryParameter, which skips it.
  try {
    (void)StringExtensions::AddQueryString("x", "k", std::nullopt);
    ADD_FAILURE() << "a null value was accepted";
  } catch (const engine::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "value");
  }
}

}  // namespace
