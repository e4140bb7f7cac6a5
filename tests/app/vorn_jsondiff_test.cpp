// The `vorn-jsondiff` tool: plain markers when not on a terminal, the exit code says whether the
// documents differ, and unreadable input is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramRun;

// Writes small JSON files into a temporary folder, passes their paths to the tool and checks the
// exit code and output: 0 for no difference, 1 for a difference, 2 for refused input. Run() keeps
// standard error as well, so the exact comparisons also fail on a stray message there.
class VornJsonDiffTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) const {
    const auto path = dir.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static ProgramRun Run(const std::vector<std::string>& args) {
    return testing_support::RunProgram(VORN_JSONDIFF_TOOL, args, true);
  }
  testing_support::TempDir dir;
};

TEST_F(VornJsonDiffTest, PrintsMarkedLinesAndSaysWhetherTheyDiffer) {
  const std::string a = Write("a.json", R"({"a":1,"b":{"c":1},"data":{"sessionid":"s1","x":1}})");
  const std::string b = Write("b.json", R"({"b":{"c":2,"d":3},"e":4,"data":{"x":1,"sessionid":"s2"}})");
  const std::string same = Write("same.json", R"({"data":{"x":1,"sessionid":"s9"},"e":4,"b":{"d":3,"c":2}})");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // Without --lines only added and removed keys show: "c" going from 1 to 2 is not printed, while
  // "a", "d" and "e" are. The second pair differs just in key order and session id, which counts
  // as equal. With --lines the values show too, and a trailing comma is part of the line, so the
  // brace closing "data" is marked because "e" now follows it.
  const std::vector<Case> cases = {
      {{a, b}, 1, "  {\n-   \"a\": \"-\",\n    \"b\": {\n+     \"d\": \"+\"\n    },\n+   \"e\": \"+\"\n  }\n"},
      {{b, same}, 0, "  {}\n"},
      // Line mode: the session key is left out, so only the real changes show.
      {{b, same, "--lines"},
       0,
       "  {\n    \"b\": {\n      \"c\": 2,\n      \"d\": 3\n    },\n    \"data\": {\n      \"x\": 1\n    },\n"
       "    \"e\": 4\n  }\n"},
      {{"--lines", a, b},
       1,
       "  {\n-   \"a\": 1,\n    \"b\": {\n-     \"c\": 1\n+     \"c\": 2,\n+     \"d\": 3\n    },\n    \"data\": {\n"
       "      \"x\": 1\n-   }\n+   },\n+   \"e\": 4\n  }\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST_F(VornJsonDiffTest, RefusesBadInput) {
  const std::string ok = Write("ok.json", "{}");
  const std::string array = Write("array.json", "[1]");
  const std::string broken = Write("broken.json", "{\"a\":");
  // In order: too few files, too many, an unknown option, a missing file, a folder, an array at
  // the top level, and JSON that breaks off.
  const std::vector<std::vector<std::string>> cases = {
      {ok},
      {ok, ok, ok},
      {ok, ok, "--words"},
      {ok, (dir.path() / "none.json").string()},
      {ok, dir.path().string()},
      {ok, array},
      {broken, ok},
  };
  for (const auto& args : cases) {
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("vorn-jsondiff: "), std::string::npos) << run.out;
  }
}

}  // namespace
