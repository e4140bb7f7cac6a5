// Reading a manifest of 10,000 bundles, each with two dependencies (the name hashes included).
#include <benchmark/benchmark.h>

#include "framework/assetbundle/custom_asset_bundle_manifest.h"

namespace {

using KQ::AssetBundle::CustomAssetBundleManifest;

engine::Bytes TenThousand() {
  CustomAssetBundleManifest m;
  for (int i = 0; i < 10000; ++i) {
    std::vector<std::string> deps;
    if (i >= 2) deps = {"bundles/" + std::to_string(i - 1), "bundles/" + std::to_string(i / 2)};
    m.Add("bundles/" + std::to_string(i), deps, engine::Hash128::OfText(std::to_string(i)), 1000 + i, i % 2 == 0);
  }
  return m.ToBytes().Value();
}

void BM_ReadManifestOf10000(benchmark::State& state) {
  static const engine::Bytes bytes = TenThousand();
  for (auto _ : state) {
    CustomAssetBundleManifest m;
    if (!m.Load(bytes)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(m.InfoDic().size());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadManifestOf10000)->Unit(benchmark::kMillisecond);

}  // namespace
