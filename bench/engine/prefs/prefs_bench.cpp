// Cost of the preferences store's common save: set 100 keys, then one durable flush.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;

void BM_Set100KeysAndFlush(benchmark::State& state) {
  // The system temp folder, which is where the data folder's disk usually is too; TMPDIR moves it.
  std::string pattern = (fs::temp_directory_path() / "vorn-prefs-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("settings/key" + std::to_string(i));
  {
    engine::PreferenceStore prefs;
    prefs.Open(pattern);
    int round = 0;
    for (auto _ : state) {
      // A new value each round, or the store would see nothing to write.
      const std::string value = "value " + std::to_string(round++);
      for (const std::string& key : keys) prefs.SetString(key, value);
      if (!prefs.Flush()) state.SkipWithError("flush failed");
    }
  }
  fs::remove_all(pattern);
}
BENCHMARK(BM_Set100KeysAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
