// FindMin and FindMax: the first element of the extreme value, and a default for no elements.
#include "framework/resources/sequence_extension.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using KQ::AssetBundle::SequenceExtension;
using Item = std::pair<int, std::string>;  // selected value, label

TEST(SequenceExtensionTest, TheFirstElementOfTheExtremeValue) {
  struct Case {
    std::vector<Item> items;
    std::string min, max;
  };
  const Case cases[] = {
      {{{1, "a"}, {3, "b"}, {3, "c"}}, "a", "b"},
      {{{3, "a"}, {1, "b"}, {1, "c"}, {3, "d"}}, "b", "a"},
      {{{2, "only"}}, "only", "only"},
      {{{-5, "a"}, {7, "b"}, {-5, "c"}, {7, "d"}}, "a", "b"},
      {{}, "", ""},
  };
  auto selector = [](const Item& i) { return i.first; };
  for (const Case& c : cases) {
    EXPECT_EQ(SequenceExtension::FindMin(c.items, selector).second, c.min);
    EXPECT_EQ(SequenceExtension::FindMax(c.items, selector).second, c.max);
  }
}

}  // namespace
