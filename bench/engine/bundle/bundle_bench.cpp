// A stage template from a cached bundle (open the cached file, load the template, unload) side
// by side with the same template read from the content folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/download_cache.h"
#include "engine/core/template.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStages = fs::path(VORN_SOURCE_DIR) / "content" / "addressables" / "Stage";

// A file that cannot be opened gives empty Bytes, not an error.
engine::Bytes ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Packs ten stage templates into one bundle and stores it in a cache folder of its own. The
// process id in the folder name keeps simultaneous runs apart, and the destructor deletes the
// folder.
struct Cached {
  fs::path folder = fs::temp_directory_path() / ("vorn-bundle-bench-" + std::to_string(::getpid()));
  std::unique_ptr<engine::DownloadCache> cache;
  engine::Hash128 hash;
  const std::string url = "http://127.0.0.1/AssetBundles/1.0/Linux/stages/001-010.bundle";
  Cached() {
    engine::BundleWriter writer("stages/001-010");
    for (int i = 1; i <= 10; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Stage%03d.json", i);
      writer.AddAsset(std::string("Stage/") + name, ReadAll(kStages / name));
    }
    auto bytes = writer.Finish().Value();
    // The hash is taken from the finished bytes and kept with the url, because the benchmark opens
    // the cached bundle by the same pair.
    hash = engine::Hash128::OfBytes(bytes);
    cache = std::make_unique<engine::DownloadCache>(folder);
    (void)cache->Store(url, hash, 200, bytes);
  }
  ~Cached() { fs::remove_all(folder); }
};

void BM_StageFromCachedBundle(benchmark::State& state) {
  // Static, so the bundle is built and stored once, outside the timed loop, even when the library
  // calls this function several times to settle the iteration count.
  static Cached cached;
  for (auto _ : state) {
    auto bundle = cached.cache->Open(cached.url, cached.hash);
    // The asset is asked for without the ".json" it was added with.
    auto t = bundle.Value()->LoadAsset<engine::Template>("Stage/Stage005");
    benchmark::DoNotOptimize(t.Value().get());
    // Unloading in each pass makes the next Open start from the cached file again.
    bundle.Value()->Unload(false);
  }
}
BENCHMARK(BM_StageFromCachedBundle)->Unit(benchmark::kMicrosecond);

void BM_StageFromContentFolder(benchmark::State& state) {
  for (auto _ : state) {
    auto t = engine::Template::Load(kStages / "Stage005.json");
    benchmark::DoNotOptimize(t.IsOk() ? t->get() : nullptr);
  }
}
BENCHMARK(BM_StageFromContentFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
