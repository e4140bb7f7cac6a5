// `vorn-bundle` as its users run it: the same content gives the same served tree, inspect
// describes what build wrote, and the served tree, fetched over HTTP into the download cache,
// opens with the same stage templates the content folder has.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/bundle/download_cache.h"
#include "engine/core/template.h"
#include "engine/net/http_client.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/nginx_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using KQ::AssetBundle::AssetBundleUtil;
using testing_support::RunProgram;

// Runs the built tool as a child process and checks it from three sides: its exit codes, the files
// it leaves on disk, and the tree as an HTTP client receives it. Build() fixes version 1.0 and
// platform Linux, which is where the expected AssetBundles/1.0/Linux paths come from. The download
// tests go in a set order: build, start a server, write a configuration naming that server, make
// the EngineHarness over it, and only then ask AssetBundleUtil for addresses and fetch them with
// Get().
const fs::path kContent = fs::path(VORN_SOURCE_DIR) / "content";

testing_support::ProgramRun BundleTool(const std::vector<std::string>& args) { return RunProgram(VORN_BUNDLE_TOOL, args); }

testing_support::ProgramRun Build(const fs::path& out) {
  return BundleTool({"build", kContent.string(), out.string(), "--version", "1.0", "--platform", "Linux"});
}

// Keys are relative to the root, so trees in two different temporary folders compare equal when
// their file names and bytes match. Folders are skipped, so an empty one goes unnoticed.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().lexically_relative(root).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  return files;
}

int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, which makes the kernel pick a free one; getsockname then
  // reads back the number. The socket is closed so that the server can bind the same port.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// `vorn-bundle serve` as a child process for the length of a test.
class Server {
 public:
  Server(const fs::path& root, int port) : port_(port) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string p = std::to_string(port);
      execl(VORN_BUNDLE_TOOL, VORN_BUNDLE_TOOL, "serve", root.c_str(), "--port", p.c_str(),
            static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit ends the child without running the exit handlers or
      // flushing the output buffers it copied from the test process.
      _exit(127);
    }
  }
  ~Server() {
    // After a failed fork pid_ is -1, and kill(-1, ...) would signal every process this user may
    // signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // waitpid gives 0 while the child still runs, so this allows about five seconds (100 x 50 ms)
    // for a normal stop and ends as soon as the child is reaped.
    for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // If the loop already reaped the child, waitpid now returns -1 and this is skipped. Only a
    // child that outlived SIGTERM is killed, and the blocking wait then leaves no zombie behind.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  /// Waits (at most five seconds) until the server answers.
  bool Ready() const {
    for (int i = 0; i < 100; ++i) {
      httplib::Client client("127.0.0.1", port_);
      client.set_connection_timeout(1);
      // The result is false only when no response came, so any status, even a 404, counts as
      // ready.
      if (client.Get("/")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

TEST(VornBundleMainTest, UsageMistakesExitTwoAndFailuresOne) {
  testing_support::TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
  };
  const std::string junk = (dir.path() / "junk").string();
  std::ofstream(junk) << "neither a manifest nor a bundle";
  // Mistakes in the command line itself expect 2. A platform that would climb out of the folder,
  // and files that cannot be inspected, expect 1. Nothing creates junk + "2", so that path is
  // missing.
  for (const Case& c : {Case{"no command", {}, 2}, Case{"unknown command", {"pack"}, 2},
                        Case{"no version", {"build", kContent.string(), dir.path().string(), "--platform", "Linux"}, 2},
                        Case{"bad port", {"serve", dir.path().string(), "--port", "0"}, 2},
                        Case{"bad platform",
                             {"build", kContent.string(), dir.path().string(), "--version", "1", "--platform", "../x"},
                             1},
                        Case{"junk file", {"inspect", junk}, 1}, Case{"missing file", {"inspect", junk + "2"}, 1}})
    EXPECT_EQ(BundleTool(c.args).exitCode, c.exitCode) << c.what;
}

TEST(VornBundleMainTest, TheSameContentBuildsTheSameTreeAndInspectDescribesIt) {
  testing_support::TempDir a, b;
  ASSERT_EQ(Build(a.path()).exitCode, 0);
  ASSERT_EQ(Build(b.path()).exitCode, 0);
  const auto files = Files(a.path());
  // Compares every file name and every byte, so a build that let a time stamp or the output path
  // into its files would fail here.
  EXPECT_EQ(files, Files(b.path()));
  const fs::path platform = a.path() / "AssetBundles" / "1.0" / "Linux";
  ASSERT_TRUE(files.count("AssetBundles/1.0/Linux/CustomLinuxManifest.bin"));
  ASSERT_TRUE(files.count("AssetBundles/1.0/Linux/stages/001-010.bundle"));

  auto manifest = BundleTool({"inspect", (platform / "CustomLinuxManifest.bin").string()});
  ASSERT_EQ(manifest.exitCode, 0);
  auto m = nlohmann::json::parse(manifest.out);
  EXPECT_EQ(m["kind"], "manifest");
  std::set<std::string> names;
  for (auto& bundle : m["bundles"]) {
    names.insert(bundle["name"]);
    const std::string file = "AssetBundles/1.0/Linux/" + bundle["name"].get<std::string>() + ".bundle";
    ASSERT_TRUE(files.count(file)) << file;
    // Size and hash must describe the bundle file exactly as it lies on disk, since the manifest
    // is where the download test takes the hash it stores each bundle under.
    EXPECT_EQ(bundle["fileSize"], files.at(file).size());
    EXPECT_EQ(bundle["hash"], engine::Hash128::OfText(files.at(file)).ToString());
  }
  EXPECT_TRUE(names.count("shared/stage-parts") && names.count("sounds"));
  auto stages = BundleTool({"inspect", (platform / "stages" / "001-010.bundle").string()});
  ASSERT_EQ(stages.exitCode, 0);
  auto s = nlohmann::json::parse(stages.out);
  EXPECT_EQ(s["kind"], "bundle");
  EXPECT_EQ(s["name"], "stages/001-010");
  // The bundle named 001-010 holds ten stages, and Stage001 comes first.
  EXPECT_EQ(s["assets"].size(), 10u);
  EXPECT_EQ(s["assets"][0], "Stage/Stage001.json");
}

// The engine's HTTP client, one transfer at a time, driven by the harness's frames.
engine::HttpResponse Get(testing_support::EngineHarness& h, const std::string& url) {
  engine::HttpRequest request;
  request.url = url;
  auto task = engine::HttpClient::Fetch(std::move(request));
  // Steps at most 600 times. A timeout is recorded as a failure but does not stop the test, and a
  // transfer that did not succeed gives a default response, so callers still check what they got.
  EXPECT_TRUE(h.StepUntil([&] { return task.IsCompleted(); }, 600)) << url;
  return task.IsSucceeded() ? task.GetResult() : engine::HttpResponse{};
}

// The game's side: the repository's configuration, with the test server as its address.
void WriteConfig(const testing_support::ContentFixture& content, const std::string& server) {
  std::ifstream in(kContent / "resources" / "KQ.AssetBundle.Config.json");
  auto config = nlohmann::json::parse(in);
  // Only the address is replaced, and the result goes into the fixture's folder, so the
  // repository's own file stays as it is.
  config["defaultServerAddress"] = server;
  content.Write("resources/KQ.AssetBundle.Config.json", config.dump());
}

TEST(VornBundleMainTest, TheServedTreeDownloadsIntoTheCacheAndOpensWithTheContentsStages) {
  testing_support::TempDir out;
  ASSERT_EQ(Build(out.path()).exitCode, 0);
  testing_support::NginxServer nginx(out.path());
  testing_support::ContentFixture content;
  WriteConfig(content, nginx.Url("/"));
  testing_support::EngineHarness h({content.root()});

  auto manifestResponse = Get(h, AssetBundleUtil::CustomManifestUrl());
  ASSERT_TRUE(manifestResponse.IsSuccess()) << manifestResponse.error;
  KQ::AssetBundle::CustomAssetBundleManifest manifest;
  ASSERT_TRUE(manifest.Load(manifestResponse.body));
  EXPECT_EQ(manifest.GetAllDependencies("stages/001-010"), std::vector<std::string>{"shared/stage-parts"});

  engine::DownloadCache& cache = engine::DownloadCache::Default();
  for (const std::string name : {"shared/stage-parts", "stages/001-010"}) {
    const std::string url = AssetBundleUtil::BundleUrl(name);
    const auto hash = manifest.GetAssetBundleHash(name);
    auto response = Get(h, url);
    ASSERT_TRUE(cache.Store(url, hash, response.status, response.body)) << url;
    // The bundle is stored under its download address but looked up under CacheLookupUrl, so both
    // must lead to the same entry for the same hash.
    EXPECT_TRUE(cache.IsCached(AssetBundleUtil::CacheLookupUrl(name), hash));
    EXPECT_EQ(static_cast<std::int64_t>(response.body.size()), manifest.GetAssetBundleFileSize(name));
  }
  const std::string missingUrl = AssetBundleUtil::BundleUrl("nothing");
  auto missing = Get(h, missingUrl);
  EXPECT_EQ(missing.status, 404);
  // The body of a 404 must not enter the cache, or an error page would be kept as if it were a
  // bundle.
  EXPECT_FALSE(cache.Store(missingUrl, engine::Hash128::OfText("x"), missing.status, missing.body));

  auto bundle = cache.Open(AssetBundleUtil::BundleUrl("stages/001-010"), manifest.GetAssetBundleHash("stages/001-010"));
  ASSERT_TRUE(bundle) << bundle.ErrorText();
  // The asset is asked for without the .json ending that inspect lists.
  auto fromBundle = bundle->Get()->LoadAsset<engine::Template>("Stage/Stage001");
  ASSERT_TRUE(fromBundle) << fromBundle.ErrorText();
  auto fromFolder = engine::Template::Load(kContent / "addressables" / "Stage" / "Stage001.json");
  ASSERT_TRUE(fromFolder) << fromFolder.ErrorText();
  EXPECT_EQ((*fromBundle)->Root(), (*fromFolder)->Root());
}

// `vorn-bundle serve` is the same nginx, started by hand: the tree answers on the asked port.
TEST(VornBundleMainTest, ServeAnswersOnItsPortUntilStopped) {
  testing_support::TempDir out;
  ASSERT_EQ(Build(out.path()).exitCode, 0);
  const int port = FreePort();
  // Declared after the temporary folder, so it is destroyed first and the server has stopped
  // before its tree is removed.
  Server server(out.path(), port);
  ASSERT_TRUE(server.Ready());
  testing_support::ContentFixture content;
  WriteConfig(content, "http://127.0.0.1:" + std::to_string(port) + "/");
  testing_support::EngineHarness h({content.root()});
  auto manifest = Get(h, AssetBundleUtil::CustomManifestUrl());
  ASSERT_TRUE(manifest.IsSuccess()) << manifest.error;
  EXPECT_TRUE(KQ::AssetBundle::CustomAssetBundleManifest().Load(manifest.body));
}

}  // namespace
