// Stages from an asset server over loopback nginx: every stage bundle downloaded and opened with
// its templates read, and the resident memory once everything is given back; then a stage
// template ready from a bundle in the download cache against the same stage built in.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/bundle_tool/bundle_build.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/download_cache.h"
#include "engine/content/addressed_content.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/asset_loader.h"
#include "game/game_components.h"
#include "game/stage/served_stages.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace AB = KQ::AssetBundle;

// Freed memory goes back to the system first, so the figure is what is still in use.
double ResidentMb() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Frames until done; with `paced`, a tenth of a millisecond of wall time apart so that loopback
// transfers progress (the stall time-out counts frame time).
bool StepUntil(const std::function<bool()>& done, bool paced = true, int maxFrames = 100000) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::FrameLoop::Step(1.0 / 60.0);
    if (paced) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return done();
}

const AB::RetryHandlingDelegate kIgnore = [](const AB::AssetBundleException&, auto, auto, auto ignore) { ignore(); };

// The content's bundles built as a publisher would, served by nginx, and the engine booted on the
// content with the loader pointed at the server.
struct Served {
  Served() : data(std::filesystem::temp_directory_path() / ("vorn-bench-served-" + std::to_string(getpid()))) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    VornTools::BuildOptions o;
    o.contentDir = std::filesystem::path(VORN_SOURCE_DIR) / "content";
    o.outDir = tree.path();
    o.version = "1.0";
    o.platform = "Linux";
    built = VornTools::BuildBundles(o).Value();
    nginx = std::make_unique<testing_support::NginxServer>(tree.path());
    engine::Runtime::Boot({"", data});
    Vorn::RegisterGameComponents();
    AB::AssetBundleUtil::SetResourceServerAddress(nginx->Url("/"));
  }
  ~Served() {
    AB::AssetLoader::Release();
    engine::Runtime::Shutdown();
    std::filesystem::remove_all(data);
  }
  bool Initialize() {
    bool ok = false, failed = false;
    AB::AssetLoader::Initialize([&] { ok = true; }, [&](const AB::AssetBundleException&) { failed = true; });
    return StepUntil([&] { return ok || failed; }) && ok;
  }
  // Opens the bundle (and its dependencies) through the loader; null when it failed.
  engine::AssetBundleHandle Open(const std::string& name, bool paced = true) {
    engine::AssetBundleHandle got;
    bool done = false;
    AB::AssetLoader::Loader()->LoadAssetBundle(
        name,
        [&](engine::AssetBundleHandle b) {
          got = b;
          done = true;
        },
        [&](const AB::AssetBundleException&) { done = true; }, kIgnore);
    StepUntil([&] { return done; }, paced);
    return got;
  }
  std::vector<std::string> StageBundles() const {
    std::vector<std::string> names;
    for (const auto& n : AB::AssetLoader::Loader()->Manifest()->GetAllAssetBundles())
      if (Vorn::ServedStages::IsStageBundle(n)) names.push_back(n);
    return names;
  }

  testing_support::TempDir tree;
  VornTools::BuildResult built;
  std::unique_ptr<testing_support::NginxServer> nginx;
  std::filesystem::path data;
};

// Every stage bundle (the master and stages/..., with the shared parts they depend on) fetched over
// loopback into an empty download cache, opened, and every stage template read; then all given
// back (loader released, cache emptied). Resident memory: after boot, after the first round is
// given back, after half the rounds and after the last; a leak shows as growth from the first
// figure on (the first round itself warms the HTTP client and the readers).
void BM_AllStageBundlesOverLoopback(benchmark::State& state) {
  Served served;
  const double base = ResidentMb();
  double afterFirst = 0, afterHalf = 0;
  std::int64_t round = 0;
  std::int64_t bytes = 0, templates = 0, bundles = 0;
  int failures = 0;
  for (auto _ : state) {
    if (!served.Initialize()) {
      state.SkipWithError("no manifest");
      return;
    }
    std::vector<engine::AssetBundleHandle> open;
    for (const auto& name : served.StageBundles()) {
      engine::AssetBundleHandle b = served.Open(name);
      if (!b) {
        ++failures;
        continue;
      }
      open.push_back(b);
      for (const auto& asset : b.Get()->GetAllAssetNames())
        if (asset.rfind("Stage/", 0) == 0) templates += b.Get()->LoadAsset<engine::Template>(asset) ? 1 : 0;
    }
    for (const auto& e : *AB::AssetLoader::CachedAssetList())
      if (const auto* info = AB::AssetLoader::Loader()->Manifest()->GetInfo(e->AssetBundleName()))
        bytes += info->FileSize();
    bundles += static_cast<std::int64_t>(AB::AssetLoader::CachedAssetList()->size());
    state.PauseTiming();
    open.clear();
    AB::AssetLoader::Release();
    engine::FrameLoop::Step(1.0 / 60.0);  // deferred destroys
    if (!engine::DownloadCache::Default().Clear()) ++failures;
    if (!engine::AssetBundle::GetAllLoadedAssetBundles().empty()) ++failures;
    ++round;
    if (round == 1) afterFirst = ResidentMb();
    if (round == static_cast<std::int64_t>(state.max_iterations / 2)) afterHalf = ResidentMb();
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bundles"] = static_cast<double>(bundles) / iterations;
  state.counters["templates"] = static_cast<double>(templates) / iterations;
  state.counters["kB"] = static_cast<double>(bytes) / iterations / 1024.0;
  state.counters["failures"] = failures;
  state.counters["rss_base_MB"] = base;
  state.counters["rss_after_first_MB"] = afterFirst;
  state.counters["rss_after_half_MB"] = afterHalf;
  state.counters["rss_after_last_MB"] = ResidentMb();
}
BENCHMARK(BM_AllStageBundlesOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(300);

// Time to a ready stage template: "Stage/Stage001" out of its bundle in the download cache (the
// bundle and its dependency opened from the cache, then the template read), against the same
// address from the built-in content. One process, one boot.
void BM_StageReady(benchmark::State& state) {
  const bool fromCache = state.range(0) == 1;
  Served served;
  if (!served.Initialize()) {
    state.SkipWithError("no manifest");
    return;
  }
  const std::string bundle = "stages/001-010";
  // Fill the download cache once; every timed open then reads it from there.
  if (!served.Open(bundle)) {
    state.SkipWithError("the stage bundle did not arrive");
    return;
  }
  AB::AssetLoader::UnloadAsset(bundle, false, true);
  engine::FrameLoop::Step(1.0 / 60.0);
  const auto getsBefore = served.nginx->AccessLog().size();
  int failures = 0;
  for (auto _ : state) {
    if (fromCache) {
      engine::AssetBundleHandle b = served.Open(bundle, false);
      if (!b || !b.Get()->LoadAsset<engine::Template>("Stage/Stage001")) ++failures;
      state.PauseTiming();
      AB::AssetLoader::UnloadAsset(bundle, false, true);
      engine::FrameLoop::Step(1.0 / 60.0);
      state.ResumeTiming();
    } else {
      auto handle = engine::AddressedContent::LoadAssetAsync<engine::Template>("Stage/Stage001");
      StepUntil([&] { return handle.IsDone(); }, false);
      if (!handle.Result()) ++failures;
      state.PauseTiming();
      handle.Release();
      state.ResumeTiming();
    }
  }
  state.counters["failures"] = failures;
  // Nothing was fetched again: the cached bundle really came from the cache.
  state.counters["transfers"] = static_cast<double>(served.nginx->AccessLog().size() - getsBefore);
}
BENCHMARK(BM_StageReady)->Arg(1)->Arg(0)->ArgName("cachedBundle")->Unit(benchmark::kMicrosecond);

}  // namespace
