// The enum ⇄ text helper: both ways over one table, and what an unknown value or text gives.
#include "engine/core/enum_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Fruit { Apple = 0, Pear = 3, Plum = 7 };
constexpr auto kFruit = MakeEnumText<Fruit>({{Fruit::Apple, "apple"}, {Fruit::Pear, "pear"}, {Fruit::Plum, "plum"}});

static_assert(kFruit.Text(Fruit::Pear) == "pear", "usable in constant expressions");

TEST(EnumTextTest, EachMemberRoundTripsAndStrangersGetTheFallback) {
  for (const auto& [member, text] : kFruit.entries) {
    EXPECT_EQ(kFruit.Text(member), text);
    EXPECT_EQ(kFruit.Parse(text), member) << text;
  }
  EXPECT_EQ(kFruit.Text(static_cast<Fruit>(5)), "");
  EXPECT_EQ(kFruit.Text(static_cast<Fruit>(5), "?"), "?");
  EXPECT_EQ(kFruit.Parse("Apple"), std::nullopt) << "texts match exactly";
  EXPECT_EQ(kFruit.Parse(""), std::nullopt);
}

}  // namespace
}  // namespace engine
