// Debug logging outside debug mode: the cost a shipped build pays for every log call.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"

namespace {

// The repository's content has debug mode off; the first call resolves and caches the switch.
void PrepareOff() {
  KQ::BasicConfig::ForceDebugMode(false);
  if (KQ::KQDebug::IsActiveLog()) std::abort();
}

void BM_LogOutsideDebugMode(benchmark::State& state) {
  PrepareOff();
  for (auto _ : state) KQ::KQDebug::Log("a line nobody will read");
}
BENCHMARK(BM_LogOutsideDebugMode);

// A call whose argument would need formatting: it must not be built outside debug mode.
void BM_LogFormatOutsideDebugMode(benchmark::State& state) {
  PrepareOff();
  const std::string name = "stage";
  int i = 0;
  for (auto _ : state) KQ::KQDebug::LogErrorFormat("{0} failed at {1}", name, ++i);
}
BENCHMARK(BM_LogFormatOutsideDebugMode);

// For comparison: a line kept in debug mode.
void BM_LogInDebugMode(benchmark::State& state) {
  KQ::BasicConfig::ForceDebugMode(true);
  int lines = 0;
  for (auto _ : state) {
    KQ::KQDebug::Log("kept");
    if (++lines == 4096) {
      lines = 0;
      state.PauseTiming();
      KQ::KQDebug::basicLogObject().Clear();
      state.ResumeTiming();
    }
  }
  KQ::BasicConfig::ForceDebugMode(false);
  KQ::KQDebug::basicLogObject().Clear();
}
BENCHMARK(BM_LogInDebugMode)->Iterations(100000);

}  // namespace
