// Building every bundle of the content's plan and the manifest, as `vorn-bundle build` does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/bundle_tool/bundle_build.h"

namespace {

void BM_BuildAllContentBundles(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path out = fs::temp_directory_path() / ("vorn-bundle-build-bench-" + std::to_string(::getpid()));
  VornTools::BuildOptions options{fs::path(VORN_SOURCE_DIR) / "content", out, "1.0", "Linux", {}};
  for (auto _ : state) {
    auto r = VornTools::BuildBundles(options);
    if (!r) state.SkipWithError(r.ErrorText().c_str());
  }
  fs::remove_all(out);
}
BENCHMARK(BM_BuildAllContentBundles)->Unit(benchmark::kMillisecond);

}  // namespace
