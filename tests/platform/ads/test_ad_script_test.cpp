// The fill script's words, and where the test network finds them.
#include "platform/ads/test_ad_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

struct ParseCase {
  const char* name;
  const char* text;
  TestAdFill fill;
  bool rewardLate;
};
// Cases print as their names in test listings.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class TestAdScriptParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TestAdScriptParseTest, ReadsTheWords) {
  std::string error;
  auto script = TestAdScript::Parse(GetParam().text, &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->fill, GetParam().fill);
  EXPECT_EQ(script->rewardAfterClose, GetParam().rewardLate);
}

INSTANTIATE_TEST_SUITE_P(
    Words, TestAdScriptParseTest,
    ::testing::Values(ParseCase{"Empty", "", TestAdFill::Fill, false},
                      ParseCase{"Fill", "fill", TestAdFill::Fill, false},
                      ParseCase{"NoFill", "nofill", TestAdFill::NoFill, false},
                      ParseCase{"LoadFail", "loadfail", TestAdFill::LoadFail, false},
                      ParseCase{"ShowFail", "showfail", TestAdFill::ShowFail, false},
                      ParseCase{"Slow", "slow", TestAdFill::Slow, false},
                      ParseCase{"RewardLate", "rewardlate", TestAdFill::Fill, true},
                      ParseCase{"SlowRewardLateWithSeparators", " slow,rewardlate\n", TestAdFill::Slow, true},
                      ParseCase{"LastFillWordWins", "nofill showfail", TestAdFill::ShowFail, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TestAdScriptTest, AnUnknownWordIsNamed) {
  std::string error;
  EXPECT_FALSE(TestAdScript::Parse("nofill,sometimes", &error));
  EXPECT_NE(error.find("sometimes"), std::string::npos) << error;
  EXPECT_FALSE(TestAdScript::Parse("NoFill", &error)) << "words are lower case";
}

TEST(TestAdScriptTest, TheEnvironmentWinsOverTheDataFolderFile) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  ::unsetenv(TestAdScript::kEnvironmentVariable);
  EXPECT_EQ(TestAdScript::FromEnvironment(dir.path()).fill, TestAdFill::Fill) << "nothing set: always fill";
  std::ofstream(dir.path() / TestAdScript::kFileName) << "loadfail rewardlate\n";
  auto fromFile = TestAdScript::FromEnvironment(dir.path());
  EXPECT_EQ(fromFile.fill, TestAdFill::LoadFail);
  EXPECT_TRUE(fromFile.rewardAfterClose);
  ::setenv(TestAdScript::kEnvironmentVariable, "showfail", 1);
  auto fromEnv = TestAdScript::FromEnvironment(dir.path());
  EXPECT_EQ(fromEnv.fill, TestAdFill::ShowFail);
  EXPECT_FALSE(fromEnv.rewardAfterClose);
  ::setenv(TestAdScript::kEnvironmentVariable, "never", 1);
  EXPECT_EQ(TestAdScript::FromEnvironment(dir.path()).fill, TestAdFill::Fill);
  EXPECT_TRUE(log.Contains("unknown word 'never'", engine::LogLevel::Error));
  ::unsetenv(TestAdScript::kEnvironmentVariable);
}

TEST(TestAdScriptTest, PrintsItsWords) {
  EXPECT_EQ(ToString(TestAdScript{TestAdFill::NoFill, true}), "nofill,rewardlate");
  EXPECT_EQ(ToString(TestAdScript{}), "fill");
}

}  // namespace
}  // namespace platform
