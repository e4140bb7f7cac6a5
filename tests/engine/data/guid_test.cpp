// Version-4 GUIDs: their text shape, version and variant bits, and that they do not repeat.
#include "engine/data/guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace engine {
namespace {

TEST(Guid, IsARandomVersion4UuidInLowercase) {
  // The third group starts with the version (4), the fourth with the variant bits 10xx (8, 9, a, b).
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  std::set<char> variants;
  for (int i = 0; i < 1000; ++i) {
    const std::string g = NewGuidV4();
    ASSERT_TRUE(std::regex_match(g, shape)) << g;
    seen.insert(g);
    variants.insert(g[19]);
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_EQ(variants.size(), 4u) << "the two low variant bits are random too";
}

}  // namespace
}  // namespace engine
