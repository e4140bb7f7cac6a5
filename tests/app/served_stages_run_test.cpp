// Stages from an asset server, end to end: `vorn-bundle build` over a master and one stage only
// the server has, nginx serving it, `vorn --asset-server` winning the served stage, then the same
// run offline from the download cache, and with nothing cached the built-in stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/served_content.h"
#include "tests/support/nginx_server.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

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

// One stage per run, the shortest there is: what is proved is where stage 1 comes from.
TEST(ServedStagesRunTest, AServedStagePlaysOnlineAndThenFromTheCache) {
  const testing_support::ServedContent served({{"StageServed", 1, {}}});
  ASSERT_TRUE(served.Built()) << served.BuildOutput();
  const fs::path built = fs::path(VORN_SOURCE_DIR) / "content";
  auto play = [&](const std::string& server, const fs::path& dataDir) {
    return testing_support::RunProgram(VORN_PROGRAM,
                                       {"--headless", "--autoplay", "1", "--asset-server", server, "--data-dir",
                                        dataDir.string(), "--content-dir", built.string()},
                                       true);
  };
  auto wins = [](const testing_support::ProgramRun& run, const std::string& stage) {
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = AutoplayLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0].rfind("autoplay: stage 1 (" + stage + ") won", 0), 0u) << lines[0];
    EXPECT_EQ(run.out.find("[ERROR]"), std::string::npos) << run.out;
  };
  const fs::path data = served.Scratch("data");
  std::string server;
  {
    testing_support::NginxServer nginx(served.Root());
    server = nginx.Url("/");
    auto online = play(server, data);
    wins(online, "StageServed");
    EXPECT_NE(online.out.find("Served stages: 2 bundles"), std::string::npos) << online.out;
  }
  // nginx is gone: a fresh progress record over the same download cache plays the same stage.
  const fs::path offline = served.Scratch("offline");
  fs::create_directories(offline);
  fs::copy(data / "BundleCache", offline / "BundleCache", fs::copy_options::recursive);
  fs::copy(data / "BundleManifests", offline / "BundleManifests", fs::copy_options::recursive);
  auto cached = play(server, offline);
  wins(cached, "StageServed");
  EXPECT_NE(cached.out.find("using the manifest kept"), std::string::npos) << cached.out;

  // Nothing cached and no server: one line says so, and the built-in stage 1 plays.
  auto bare = play(server, served.Scratch("bare"));
  wins(bare, "Stage001");
  EXPECT_NE(bare.out.find("unreachable and nothing cached: playing the built-in stages"), std::string::npos) << bare.out;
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
