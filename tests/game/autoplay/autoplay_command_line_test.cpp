// The autoplay options come out of the command line strictly; the rest goes to the engine as given.
#include "game/autoplay/autoplay_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn {
namespace {

using Args = std::vector<std::string>;

struct Case {
  const char* name;
  Args args;
  bool ok;
  int stages;  // 0: no autoplay
  std::string report;
  Args rest;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AutoplayCommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(AutoplayCommandLineTest, Parses) {
  const Case& c = GetParam();
  auto parsed = AutoplayCommandLine::Parse(c.args);
  ASSERT_EQ(parsed.IsOk(), c.ok) << parsed.ErrorText();
  if (!c.ok) {
    EXPECT_FALSE(parsed.ErrorText().empty());
    return;
  }
  EXPECT_EQ(parsed->options.has_value(), c.stages > 0);
  if (parsed->options) {
    EXPECT_EQ(parsed->options->stages, c.stages);
    EXPECT_EQ(parsed->options->reportFile, c.report);
  }
  EXPECT_EQ(parsed->rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoplayCommandLineTest,
    ::testing::Values(Case{"None", {"--headless", "--frames", "3"}, true, 0, "", {"--headless", "--frames", "3"}},
                      Case{"StagesAmongEngineOptions",
                           {"--headless", "--autoplay", "5", "--data-dir", "D"},
                           true,
                           5,
                           "",
                           {"--headless", "--data-dir", "D"}},
                      Case{"WithReport", {"--autoplay-report", "r.csv", "--autoplay", "200"}, true, 200, "r.csv", {}},
                      Case{"MissingCount", {"--autoplay", "--headless"}, false, 0, "", {}},
                      Case{"CountAtTheEnd", {"--autoplay"}, false, 0, "", {}},
                      Case{"Zero", {"--autoplay", "0"}, false, 0, "", {}},
                      Case{"NotANumber", {"--autoplay", "5x"}, false, 0, "", {}},
                      Case{"TooMany", {"--autoplay", "100001"}, false, 0, "", {}},
                      Case{"ReportWithoutAutoplay", {"--autoplay-report", "r.csv"}, false, 0, "", {}},
                      Case{"ReportWithoutPath", {"--autoplay", "2", "--autoplay-report"}, false, 0, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Vorn
