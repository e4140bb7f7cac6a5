// The `vorn-stage` program as CI runs it: exit codes, the JSON lines of a broken master and its
// stages, a template file checked on its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/served_content.h"
#include "tests/game/check/check_content.h"
#include "tests/support/nginx_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

using ToolRun = testing_support::ProgramRun;

// The tool with the arguments; its standard error is dropped.
ToolRun StageTool(const std::vector<std::string>& args) { return testing_support::RunProgram(VORN_STAGE_TOOL, args); }

std::vector<json> JsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  int exitCode;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.what; }

class VornStageUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(VornStageUsageTest, ExitCode) {
  const ToolRun run = StageTool(GetParam().args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Args, VornStageUsageTest,
    ::testing::Values(
        UsageCase{"no command", {}, 2}, UsageCase{"help", {"--help"}, 0}, UsageCase{"unknown command", {"play"}, 2},
        UsageCase{"unknown option", {"check", "--fast"}, 2},
        UsageCase{"a name climbing out", {"check", "../Stage001"}, 2},
        UsageCase{"jobs not a number", {"check", "--jobs", "two"}, 2},
        UsageCase{"shot without a file", {"shot", "Stage001"}, 2},
        // Regression: these read until memory ran out.
        UsageCase{"a stage file that is a device", {"check", "--stage-file", "/dev/zero"}, 2},
        UsageCase{"a picture of a device", {"shot", "--stage-file", "/dev/zero", "x.png"}, 2},
        UsageCase{"a stage file that is a folder", {"check", "--stage-file", "/tmp"}, 2},
        UsageCase{"asset server not http", {"check", "--asset-server", "ftp://x/"}, 2},
        UsageCase{"asset version alone", {"check", "--asset-version", "1.0"}, 2},
        UsageCase{"asset version climbing out",
                  {"check", "--asset-server", "http://127.0.0.1:9/", "--asset-version", ".."},
                  2},
        UsageCase{"asset server for format", {"format", "--asset-server", "http://127.0.0.1:9/"}, 2},
        // Checking the built-in stages instead would pass what nobody serves.
        UsageCase{"asset server unreachable", {"check", "--asset-server", "http://127.0.0.1:9/", "Stage001"}, 2}));

// Regression: a FIFO as the stage file blocked for ever.
TEST(VornStageTest, AStageFileThatIsAFifoIsRefusedWithItsReason) {
  testing_support::TempDir dir;
  const std::string fifo = (dir.path() / "stage.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ToolRun run = testing_support::RunProgram(VORN_STAGE_TOOL, {"check", "--stage-file", fifo}, true);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find(fifo + ": is a FIFO"), std::string::npos) << run.out;
}

TEST(VornStageTest, ABrokenMasterAndItsMissingTemplateFailEachWithItsReasonAsJsonLines) {
  Vorn::check_test::CheckContent content;
  content.SetMaster(json::parse(R"([{"stageNo": 1, "resourceName": "Stage001"},
                                    {"stageNo": 2, "resourceName": "Gone"},
                                    {"stageNo": 4, "resourceName": "Stage001"}])"));
  const ToolRun run = StageTool({"check", "--json", "--jobs", "2", "--content-dir", content.root().string()});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 4u) << run.out;
  EXPECT_EQ(lines[0]["master"], true);
  EXPECT_EQ(lines[0]["problems"], json({"stage number 4 is outside 1..3", "stage number 3 is missing"}));
  // The stages follow in the master's order, each played in a child of its own.
  for (size_t i : {1u, 3u}) {
    EXPECT_EQ(lines[i]["stage"], "Stage001");
    EXPECT_EQ(lines[i]["pass"], true) << lines[i].dump();
    ASSERT_EQ(lines[i]["runs"].size(), 2u);
    EXPECT_EQ(lines[i]["runs"][0]["result"], "won");
    EXPECT_EQ(lines[i]["runs"][1]["result"], "lost");
  }
  EXPECT_EQ(lines[1]["stageNo"], 1);
  EXPECT_EQ(lines[3]["stageNo"], 4);
  EXPECT_EQ(lines[2]["stage"], "Gone");
  EXPECT_EQ(lines[2]["pass"], false);
  ASSERT_EQ(lines[2]["reasons"].size(), 1u);
  EXPECT_NE(lines[2]["reasons"][0].get<std::string>().find("Gone.json is missing"), std::string::npos);
  EXPECT_TRUE(lines[2]["runs"].empty());
}

// The stages as served: one only the server has passes, a broken served one fails by name, and
// a served stage that differs from the built-in one of its name is played by its own plan (four
// runs, where the built-in Stage001 has two); the content's own master knows none of the new ones.
TEST(VornStageTest, ServedStagesAreCheckedFromTheServersBundles) {
  const testing_support::ServedContent served(
      {{"StageServed", 2, {}},
       {"StageBroken", 3, [](nlohmann::ordered_json& s) { testing_support::ServedContent::RemoveChild(s, "Goal"); }},
       {"Stage001", 1, {}, "Stage003"}});
  ASSERT_TRUE(served.Built()) << served.BuildOutput();
  testing_support::NginxServer nginx(served.Root());
  const ToolRun run = StageTool(
      {"check", "--json", "--jobs", "4", "--asset-server", nginx.Url("/"), "StageServed", "StageBroken", "Stage001"});
  EXPECT_EQ(run.exitCode, 1);
  std::map<std::string, json> by;
  for (const json& line : JsonLines(run.out)) by[line["stage"].get<std::string>()] = line;
  ASSERT_EQ(by.size(), 3u) << run.out;
  EXPECT_EQ(by["StageServed"]["pass"], true) << by["StageServed"].dump();
  ASSERT_EQ(by["StageServed"]["runs"].size(), 2u) << by["StageServed"].dump();
  EXPECT_EQ(by["StageServed"]["runs"][0]["result"], "won");
  EXPECT_EQ(by["StageBroken"]["pass"], false);
  ASSERT_FALSE(by["StageBroken"]["reasons"].empty()) << by["StageBroken"].dump();
  EXPECT_EQ(by["StageBroken"]["reasons"][0], "the stage has no goal");
  EXPECT_EQ(by["Stage001"]["pass"], true) << by["Stage001"].dump();
  EXPECT_EQ(by["Stage001"]["runs"].size(), 4u) << by["Stage001"].dump();

  const ToolRun local = StageTool({"check", "--json", "StageServed"});
  EXPECT_EQ(local.exitCode, 1);
  EXPECT_NE(local.out.find("the stage master has no entry for 'StageServed'"), std::string::npos) << local.out;
}

// Each run in a child of its own, put back together in plan order: the spare rope high above
// the walk is found out.
TEST(VornStageTest, RunsPlayedApartComeBackInPlanOrder) {
  Vorn::check_test::CheckContent content;
  nlohmann::json stage = content.Stage001();
  Vorn::check_test::CheckContent::AddPin(stage, "Pin3", -2.0f, 8.0f);
  Vorn::check_test::CheckContent::AddPin(stage, "Pin4", 2.0f, 8.0f);
  Vorn::check_test::CheckContent::Solution(stage).push_back({"Pin3", "Pin4"});
  content.AddStage("Spare", stage);
  const ToolRun run = StageTool({"check", "--json", "--jobs", "4", "--content-dir", content.root().string(), "--stage-file",
                            content.StageFile("Spare").string()});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_EQ(lines[0]["reasons"], json({"without Pin3-Pin4: won"}));
  std::vector<std::string> labels, results;
  for (const json& r : lines[0]["runs"]) {
    labels.push_back(r["run"]);
    results.push_back(r["result"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"solution", "no rope", "without Pin1-Pin2", "without Pin3-Pin4"}));
  EXPECT_EQ(results, (std::vector<std::string>{"won", "lost", "lost", "won"}));
}

// A master stage is held to its stored search verdict: a file changed since, a verdict missing
// or one that a cheaper set won in fails it, each with its reason.
struct StoredVerdictCase {
  const char* what;
  std::function<void(const Vorn::check_test::CheckContent&)> edit;
  const char* reason;
};

void PrintTo(const StoredVerdictCase& c, std::ostream* os) { *os << c.what; }

class VornStageStoredVerdictTest : public ::testing::TestWithParam<StoredVerdictCase> {};

std::filesystem::path VerdictFile(const Vorn::check_test::CheckContent& content) {
  return content.root() / "verdicts" / "Stage001.json";
}

TEST_P(VornStageStoredVerdictTest, FailsTheStage) {
  Vorn::check_test::CheckContent content;
  content.SetMaster(json::parse(R"([{"stageNo": 1, "resourceName": "Stage001"}])"));
  ASSERT_TRUE(std::filesystem::exists(VerdictFile(content)));
  GetParam().edit(content);
  const ToolRun run = StageTool({"check", "--json", "--jobs", "2", "--content-dir", content.root().string()});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_EQ(lines[0]["pass"], false);
  bool found = false;
  for (const auto& r : lines[0]["reasons"]) found = found || r.get<std::string>().find(GetParam().reason) != std::string::npos;
  EXPECT_TRUE(found) << lines[0]["reasons"].dump();
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, VornStageStoredVerdictTest,
    ::testing::Values(
        StoredVerdictCase{"the stage file changed",
                          [](const Vorn::check_test::CheckContent& c) {
                            json stage = c.Stage001();
                            stage["components"][0]["fields"]["maxRopeLength"] = 19.5;
                            c.AddStage("Stage001", stage);
                          },
                          "the stored search verdict is stale"},
        StoredVerdictCase{"no verdict",
                          [](const Vorn::check_test::CheckContent& c) { std::filesystem::remove(VerdictFile(c)); },
                          "no stored search verdict"},
        StoredVerdictCase{"another simulation version",
                          [](const Vorn::check_test::CheckContent& c) {
                            json v = json::parse(std::ifstream(VerdictFile(c)));
                            v["simulationVersion"] = v["simulationVersion"].get<int>() + 1;
                            std::ofstream(VerdictFile(c)) << v.dump(1);
                          },
                          "made under simulation version"},
        StoredVerdictCase{"a cheaper set won",
                          [](const Vorn::check_test::CheckContent& c) {
                            json v = json::parse(std::ifstream(VerdictFile(c)));
                            v["wins"].push_back({{"ropes", json::array({json::array({"Pin1", "Pin2"}), json::array({"Pin2", "Pin1"})})},
                                                {"cost", 2.0}});
                            std::ofstream(VerdictFile(c)) << v.dump(1);
                          },
                          "a cheaper set wins: Pin1>Pin2, Pin2>Pin1 (2.0m)"},
        StoredVerdictCase{"a replay lost",
                          [](const Vorn::check_test::CheckContent& c) {
                            json v = json::parse(std::ifstream(VerdictFile(c)));
                            v["replays"][1]["result"] = "lost";
                            std::ofstream(VerdictFile(c)) << v.dump(1);
                          },
                          "the solution lost when replayed with slow drags"}));

TEST(VornStageTest, ATemplateFileOnItsOwnPassesWithoutTheMaster) {
  Vorn::check_test::CheckContent content;
  nlohmann::json stage = content.Stage001();
  content.AddStage("Draft", stage);
  const ToolRun run =
      StageTool({"check", "--content-dir", content.root().string(), "--stage-file", content.StageFile("Draft").string()});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("  -  Draft         pass     won f"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1 stage: 1 passed, 0 failed\n"), std::string::npos) << run.out;
}

}  // namespace

namespace {

std::string ReadAll(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A stage saved in another layout: --check names it and writes nothing; format rewrites it, and
// after that there is nothing left to change.
TEST(VornStageTest, FormatCheckNamesAStageOutOfTheSavedFormatAndFormatFixesIt) {
  Vorn::check_test::CheckContent content;
  const std::filesystem::path file = content.StageFile("Stage002");
  const std::string saved = ReadAll(file);
  const std::string loose = nlohmann::ordered_json::parse(saved).dump(4);
  std::ofstream(file, std::ios::binary) << loose;
  const std::string dir = content.root().string();

  ToolRun run = StageTool({"format", "--check", "--content-dir", dir});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "would change " + file.string() + "\n");
  EXPECT_TRUE(ReadAll(file) == loose) << "--check wrote the file";

  run = StageTool({"format", "--content-dir", dir, "Stage002"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "changed " + file.string() + "\n");
  EXPECT_TRUE(ReadAll(file) == saved) << "not back in the saved format";

  run = StageTool({"format", "--check", "--content-dir", dir});
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

struct HostileCase {
  const char* what;
  const char* stage;  // the content stage it spoils
  void (*spoil)(json&);
  const char* reason;  // part of the error line naming the field
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

using Content = Vorn::check_test::CheckContent;
json& Scenery(json& s) { return Content::Component(s, "Vorn.StageScenery")["fields"]["pieces"]; }

class VornStageHostileNumberTest : public ::testing::TestWithParam<HostileCase> {};

// Regression: numbers beyond float range, and huge finite geometry, aborted inside the physics
// library and the check said "ended without a verdict".
TEST_P(VornStageHostileNumberTest, TheStageFailsWithTheFieldNamed) {
  Content content;
  json stage = json::parse(std::ifstream(content.StageFile(GetParam().stage)));
  GetParam().spoil(stage);
  content.AddStage("Hostile", stage);
  const ToolRun run = StageTool({"check", "--json", "--jobs", "2", "--content-dir", content.root().string(), "--stage-file",
                            content.StageFile("Hostile").string()});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_EQ(lines[0]["pass"], false);
  const std::string said = lines[0].dump();
  EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
  EXPECT_EQ(said.find("without a verdict"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Values, VornStageHostileNumberTest,
    ::testing::Values(
        HostileCase{"start point", "Stage001",
                    [](json& s) { Content::Child(s, "PlayerStartPoint")["position"] = {1e39, -2, 0}; },
                    "object 'PlayerStartPoint' skipped: \\\"position\\\" must be within"},
        HostileCase{"pin", "Stage001",
                    [](json& s) { Content::Child(s, "Pins")["children"][0]["position"] = {0, 1e39, 0}; },
                    "object 'Pins/Pin1' skipped: \\\"position\\\" must be within"},
        HostileCase{"iron ball", "Stage004",
                    [](json& s) { Content::Child(s, "Gimmicks")["children"][0]["position"] = {1e39, 0, 0}; },
                    "object 'Gimmicks/IronBall' skipped: \\\"position\\\" must be within"},
        HostileCase{"goal", "Stage001", [](json& s) { Content::Child(s, "Goal")["position"] = {1e39, 0, 0}; },
                    "object 'Goal' skipped: \\\"position\\\" must be within"},
        HostileCase{"group scale", "Stage001", [](json& s) { Content::Child(s, "Pins")["scale"] = 1e39; },
                    "object 'Pins' skipped: \\\"scale\\\" must be between"},
        HostileCase{"root rotation", "Stage001", [](json& s) { s["rotation"] = 1e39; },
                    "\\\"rotation\\\" must be within"},
        HostileCase{"piece position", "Stage001", [](json& s) { Scenery(s)[0]["position"] = {1e39, -8}; },
                    "field 'position': expected [x, y], each within"},
        HostileCase{"piece size", "Stage001", [](json& s) { Scenery(s)[0]["size"] = {1e24, 10}; },
                    "field 'size': expected [w, h], each side above 0"},
        HostileCase{"slope points", "Stage001",
                    [](json& s) {
                      Scenery(s).push_back(
                          {{"name", "Far"}, {"kind", "slope"}, {"points", {{0, 0}, {1e30, 0}, {1e30, 1e30}}}});
                    },
                    "field 'points': expected a list of [x, y] pairs, each number within"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Regression: a killed `vorn-stage` left its /tmp/vorn-stage-* folder behind for good.
TEST(VornStageTest, TheFolderOfAKilledRunIsRemovedByTheNextRun) {
  testing_support::TempDir tmp;
  const char* old = std::getenv("TMPDIR");
  const std::string oldTmp = old ? old : "";
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  const std::filesystem::path parent = tmp.path() / ("vorn-stage-" + std::to_string(::getuid()));
  auto runFolders = [&] {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
      out.push_back(it->path());
    return out;
  };
  // A check of one stage, killed once its folder is there.
  std::vector<std::string> args = {VORN_STAGE_TOOL, "check-one", "Stage001"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, VORN_STAGE_TOOL, nullptr, nullptr, argv.data(), environ), 0);
  for (int i = 0; i < 200 && runFolders().empty(); ++i) ::usleep(50 * 1000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_EQ(runFolders().size(), 1u) << "the killed run had no folder of its own";
  // Any later run removes it, and its own folder goes when it ends.
  const ToolRun next = StageTool({"format", "--check", "Stage001"});
  EXPECT_EQ(next.exitCode, 0) << next.out;
  EXPECT_TRUE(runFolders().empty());
  if (old)
    ::setenv("TMPDIR", oldTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

// Regression: a stage that could not be formatted was followed by "nothing to change".
TEST(VornStageTest, AFormatThatFailsSaysSoAndNotNothingToChange) {
  Vorn::check_test::CheckContent content;
  std::ofstream(content.StageFile("Stage002")) << "not JSON";
  const ToolRun run = StageTool({"format", "--content-dir", content.root().string(), "Stage001", "Stage002"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("1 of 2 stages could not be formatted"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("nothing to change"), std::string::npos) << run.out;
}

}  // namespace
