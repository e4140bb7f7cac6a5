// The --safe-area option: four pixel insets, strictly parsed.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "engine/runtime/command_line.h"

namespace {

struct SafeAreaCase {
  std::string value;
  std::optional<std::array<int, 4>> expected;  // nullopt: refused
};

class CommandLineSafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(CommandLineSafeAreaTest, ParsesOrRefuses) {
  auto parsed = engine::CommandLine::Parse({"--safe-area", GetParam().value});
  if (!GetParam().expected) {
    EXPECT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorText().find("--safe-area"), std::string::npos) << parsed.ErrorText();
    return;
  }
  ASSERT_TRUE(parsed) << parsed.ErrorText();
  EXPECT_EQ(parsed->safeArea, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSafeAreaTest,
                         ::testing::Values(SafeAreaCase{"88,0,88,42", std::array<int, 4>{88, 0, 88, 42}},
                                           SafeAreaCase{"0,0,0,0", std::array<int, 4>{0, 0, 0, 0}},
                                           SafeAreaCase{"1,2,3", std::nullopt}, SafeAreaCase{"1,2,3,4,5", std::nullopt},
                                           SafeAreaCase{"1,,3,4", std::nullopt}, SafeAreaCase{"-1,0,0,0", std::nullopt},
                                           SafeAreaCase{"a,b,c,d", std::nullopt},
                                           SafeAreaCase{"1,2,3,99999", std::nullopt}));

TEST(CommandLineSafeAreaPlainTest, AbsentUnlessGivenMissingValueRefusedListedInUsage) {
  auto plain = engine::CommandLine::Parse({"--headless"});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->safeArea);
  EXPECT_FALSE(engine::CommandLine::Parse({"--safe-area"}));
  EXPECT_FALSE(engine::CommandLine::Parse({"--safe-area", "--headless"}));
  EXPECT_NE(engine::CommandLine::Usage("vorn").find("--safe-area L,T,R,B"), std::string::npos);
}

}  // namespace
