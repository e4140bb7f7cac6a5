// PlaySE of a cached clip: the call the goal and every button click make.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/game_components.h"
#include "game/services/sound_manager.h"

namespace {

struct Booted {
  std::filesystem::path data;
  Vorn::SoundManager* sound = nullptr;
  explicit Booted(const char* tag) {
    data = std::filesystem::temp_directory_path() / (std::string("vorn-bench-") + tag + std::to_string(getpid()));
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::Runtime::Boot({"", data});
    Vorn::RegisterGameComponents();
    sound = Vorn::SoundManager::CreateInstance();
    sound->PlaySE("ClearSE");  // loads and caches it
    sound->PlaySE("ClickSE");
    engine::FrameLoop::Step(1.0 / 60.0);
    engine::FrameLoop::Step(1.0 / 60.0);
  }
  ~Booted() {
    engine::Runtime::Shutdown();
    std::filesystem::remove_all(data);
  }
};

// The stage-clear call: stops the playing instance of the name, then starts it on a free channel.
void BM_PlaySECachedReplacingItself(benchmark::State& state) {
  Booted b("se-");
  if (!b.sound->CachedClip("ClearSE")) return state.SkipWithError("ClearSE did not load");
  for (auto _ : state) b.sound->PlaySE("ClearSE", false, 0.5f, 1.0f, false);
  state.counters["playing"] = b.sound->PlayingSECount();
  b.sound->StopSE();
}
BENCHMARK(BM_PlaySECachedReplacingItself)->Unit(benchmark::kMicrosecond);

// Clicks that may overlap: 31 effects playing, each call takes the one free channel.
void BM_PlaySECachedWith31Playing(benchmark::State& state) {
  Booted b("se31-");
  for (int i = 0; i < 31; ++i) b.sound->PlaySE("ClearSE", true, 0.1f, 1.0f, true);
  if (!b.sound->CachedClip("ClickSE")) return state.SkipWithError("ClickSE did not load");
  for (auto _ : state) b.sound->PlaySE("ClickSE", false, 0.5f, 1.0f, false);
  state.counters["playing"] = b.sound->PlayingSECount();
  b.sound->StopSE();
}
BENCHMARK(BM_PlaySECachedWith31Playing)->Unit(benchmark::kMicrosecond);

}  // namespace
