// Cost of one scene change to "MainGame" without fades: the frames it spans and their work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/flow/sequence_manager.h"
#include "game/game_components.h"

namespace {

// Steps frames until the change has ended; returns how many it took.
int RunChange() {
  engine::task::Task<> change = Vorn::SequenceManager::Instance().ChangeScene(Vorn::SceneName::MainGame, false);
  int frames = 0;
  while (!change.IsCompleted() && frames < 600) {
    engine::FrameLoop::Step(1.0 / 60.0);
    ++frames;
  }
  return frames;
}

void BM_ChangeSceneToMainGameWithoutLoading(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / ("vorn-bench-flow-" + std::to_string(getpid()));
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  engine::Runtime::Boot({"", data});
  Vorn::RegisterGameComponents();
  // The first change has no scene to close; measure the steady round trip (close, load, open).
  RunChange();
  int frames = 0;
  for (auto _ : state) frames = RunChange();
  state.counters["frames"] = frames;
  engine::Runtime::Shutdown();
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_ChangeSceneToMainGameWithoutLoading)->Unit(benchmark::kMillisecond);

}  // namespace
