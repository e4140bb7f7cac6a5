// Stages from an asset server, end to end: `vorn-bundle build` over the content plus one stage
// only the server has, nginx serving it, `vorn --asset-server` winning the served stages, then the
// same run offline from the download cache, and with nothing cached the built-in stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/nginx_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

ordered_json ReadJson(const fs::path& p) { return ordered_json::parse(std::ifstream(p)); }
void WriteJson(const fs::path& p, const ordered_json& j) { std::ofstream(p) << j.dump(1); }

std::vector<std::string> AutoplayLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("autoplay: stage ", 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(ServedStagesRunTest, AServedStagePlaysOnlineAndThenFromTheCache) {
  testing_support::TempDir work;
  const fs::path content = work.path() / "content";
  fs::copy(fs::path(VORN_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  // The new stage: a copy of stage 2 under a name the built-in content does not have, listed
  // as stage 2 by the served master only.
  const fs::path built = fs::path(VORN_SOURCE_DIR) / "content";
  fs::copy_file(built / "addressables/Stage/Stage002.json", content / "addressables/Stage/StageServed.json");
  ordered_json master = ReadJson(content / "resources/MasterDataManager.json");
  for (auto& p : master["components"][0]["fields"]["stageMaster"]["param"])
    if (p["stageNo"] == 2) p["resourceName"] = "StageServed";
  WriteJson(content / "resources/MasterDataManager.json", master);
  ordered_json plan = ReadJson(content / "bundles.json");
  plan["bundles"].push_back({{"name", "stages/served"},
                             {"assets", {"addressables/Stage/StageServed.json"}},
                             {"dependencies", {"shared/stage-parts"}}});
  WriteJson(content / "bundles.json", plan);

  const fs::path served = work.path() / "served";
  auto build = testing_support::RunProgram(
      VORN_BUNDLE_TOOL, {"build", content.string(), served.string(), "--version", "1.0", "--platform", "Linux"}, true);
  ASSERT_EQ(build.exitCode, 0) << build.out;

  const fs::path data = work.path() / "data";
  auto play = [&](const std::string& server, const fs::path& dataDir, const char* stages = "3") {
    return testing_support::RunProgram(VORN_PROGRAM,
                                       {"--headless", "--autoplay", stages, "--asset-server", server, "--data-dir",
                                        dataDir.string(), "--content-dir", built.string()},
                                       true);
  };
  const std::vector<std::string> expected{"autoplay: stage 1 (Stage001) won", "autoplay: stage 2 (StageServed) won",
                                          "autoplay: stage 3 (Stage003) won"};
  auto check = [&](const testing_support::ProgramRun& run) {
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto lines = AutoplayLines(run.out);
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
    EXPECT_EQ(run.out.find("[ERROR]"), std::string::npos) << run.out;
  };
  std::string server;
  {
    testing_support::NginxServer nginx(served);
    server = nginx.Url("/");
    auto online = play(server, data);
    check(online);
    EXPECT_NE(online.out.find("Served stages: 6 bundles"), std::string::npos) << online.out;
  }
  // nginx is gone: a fresh progress record over the same download cache plays the same stages.
  const fs::path offline = work.path() / "offline";
  fs::create_directories(offline);
  fs::copy(data / "BundleCache", offline / "BundleCache", fs::copy_options::recursive);
  fs::copy(data / "BundleManifests", offline / "BundleManifests", fs::copy_options::recursive);
  auto cached = play(server, offline);
  check(cached);
  EXPECT_NE(cached.out.find("using the manifest kept"), std::string::npos) << cached.out;

  // Nothing cached and no server: one line says so, and the built-in stage 2 plays.
  auto bare = play(server, work.path() / "bare", "2");
  ASSERT_EQ(bare.exitCode, 0) << bare.out;
  EXPECT_NE(bare.out.find("unreachable and nothing cached: playing the built-in stages"), std::string::npos) << bare.out;
  auto lines = AutoplayLines(bare.out);
  ASSERT_GE(lines.size(), 2u) << bare.out;
  EXPECT_EQ(lines[1].rfind("autoplay: stage 2 (Stage002) won", 0), 0u) << lines[1];
}

TEST(ServedStagesRunTest, TheOptionsAreChecked) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : {Case{{"--headless", "--asset-server", "ftp://x/"}, "http:// or https://"},
                        Case{{"--headless", "--asset-server"}, "takes one value"},
                        Case{{"--headless", "--asset-version", "1.0"}, "needs --asset-server"},
                        Case{{"--headless", "--asset-server", "http://127.0.0.1:9/", "--asset-version", "../x"},
                             "one folder name"}}) {
    auto run = testing_support::RunProgram(VORN_PROGRAM, c.args, true);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
}

}  // namespace
