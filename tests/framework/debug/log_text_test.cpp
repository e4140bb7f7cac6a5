// Texts of logged objects and the composite format, including formats that do not fit.
#include "framework/debug/log_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(LogTextTest, TextsOfCommonObjects) {
  EXPECT_EQ(KQ::LogText(std::string("s")), "s");
  EXPECT_EQ(KQ::LogText("c"), "c");
  EXPECT_EQ(KQ::LogText(false), "False");
  EXPECT_EQ(KQ::LogText(-12), "-12");
  EXPECT_EQ(KQ::LogText(int64_t{1} << 40), "1099511627776");
  EXPECT_EQ(KQ::LogText(0.1), "0.1");
  EXPECT_EQ(KQ::LogText(std::invalid_argument("bad")), "std::invalid_argument: bad");
}

TEST(LogTextTest, CompositeFormat) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const std::vector<std::string> args = {"a", "b"};
  for (const Case& c : std::vector<Case>{{"{0}{1}{0}", "aba"},
                                         {"{1,5} {0:D2}", "b a"},
                                         {"{{0}} }}", "{0} }"},
                                         {"{2} {x} {}", "{2} {x} {}"},
                                         {"open {0", "open {0"},
                                         {"", ""}})
    EXPECT_EQ(KQ::FormatComposite(c.format, args), c.expected) << c.format;
}

}  // namespace
