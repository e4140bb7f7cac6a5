// The main game's "next": frames and work from the press to the next stage's title (fades
// included), and the resident memory over many reloads in one process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/find.h"
#include "engine/core/log.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/ads/ad_network_manager.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/sequence_manager.h"
#include "game/game_components.h"
#include "platform/ads/fake_ad_network.h"

namespace {

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Steps until a main game scene other than previous is on its title with the change done.
int WaitForTitle(const Vorn::MainGameScene* previous) {
  int frames = 0;
  for (; frames < 900; ++frames) {
    auto* s = engine::FindObjectOfType<Vorn::MainGameScene>();
    if (s && s != previous && s->IsReady() && !Vorn::SequenceManager::Instance().IsChanging() &&
        Vorn::MainGameModel::Instance().IsTitle())
      break;
    engine::FrameLoop::Step(1.0 / 60.0);
  }
  return frames;
}

// What the result screen's "next" button calls, then the frames to the new title.
int Next() {
  auto* scene = engine::FindObjectOfType<Vorn::MainGameScene>();
  scene->MoveToNextStage();
  return WaitForTitle(scene);
}

struct Game {
  Game() : data(std::filesystem::temp_directory_path() / ("vorn-bench-next-" + std::to_string(getpid()))) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::Runtime::Boot({"", data});
    Vorn::RegisterGameComponents();
    Vorn::GameManager::Instance();
    Vorn::AdNetworkManager::Instance().SetNetwork(std::make_shared<platform::FakeAdNetwork>());
    Vorn::AdNetworkManager::Instance().Initialize();
    Vorn::SequenceManager::Instance().ChangeScene(Vorn::SceneName::MainGame, true).Forget();
    WaitForTitle(nullptr);
  }
  ~Game() {
    Vorn::AdNetworkManager::Instance().Reset();
    engine::Runtime::Shutdown();
    std::filesystem::remove_all(data);
  }
  std::filesystem::path data;
};

void BM_NextToTheNewTitle(benchmark::State& state) {
  Game game;
  int frames = 0;
  for (auto _ : state) frames = Next();
  state.counters["frames"] = frames;
}
BENCHMARK(BM_NextToTheNewTitle)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ResidentMemoryOverFiftyReloads(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    double at10 = 0.0;
    for (int i = 1; i <= 50; ++i) {
      Next();
      if (i == 10) at10 = ResidentMb();
    }
    const double at50 = ResidentMb();
    state.counters["rss_mb_10"] = at10;
    state.counters["rss_mb_50"] = at50;
    state.counters["growth_mb_10_to_50"] = at50 - at10;
  }
}
BENCHMARK(BM_ResidentMemoryOverFiftyReloads)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
