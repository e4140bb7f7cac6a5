// Cost of a drawn frame of the live game in the headless (software) renderer: a stage in play and
// the result screen under the desktop network's test interstitial, at the reference size and at a
// small one. The game plays itself (autoplay) to each moment; then every iteration is one whole
// frame, stepped and drawn, so caches that depend on what moves are tested as the game uses them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/application_hooks.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/task/cancellation.h"
#include "game/ads/ad_network_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/model/main_game_model.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "platform/device/device_services.h"
#include "platform/screen/desktop_safe_area.h"

namespace {

void RegisterOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Runtime::AddComponentRegistration(Vorn::RegisterGameComponents);
  engine::Runtime::AddComponentRegistration([] { Vorn::InstallServices(Vorn::MakeDesktopServices()); });
  engine::Runtime::AddComponentRegistration(
      [] { platform::DeviceServices::Install(platform::DeviceServices::Offline()); });
  engine::Runtime::AddComponentRegistration([] {
    platform::SafeAreaProvider::Install(std::make_shared<platform::DesktopSafeArea>(platform::SafeAreaInsets{}));
  });
}

enum class Moment { InPlay, ResultWithInterstitial };

// The game booted as the program boots it, playing itself from its first stage.
class LiveGame {
 public:
  LiveGame(int width, int height)
      : data_(std::filesystem::temp_directory_path() / ("vorn-bench-draw-" + std::to_string(getpid()))) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    RegisterOnce();
    std::filesystem::remove_all(data_);
    // Interstitials fill at once and every time, so the second stage's result shows one.
    setenv("VORN_ADS", "fill", 1);
    engine::Runtime::Boot({"", data_});
    device_ = engine::RenderDevice::CreateHeadless(width, height);
    engine::RenderDevice* d = device_.get();
    hook_ = engine::FrameHooks::Add(
        engine::FramePhase::Render,
        [this, d] {
          if (!draw_) return;
          d->BeginFrame();
          engine::RenderSystem::DrawFrame(*d);
        },
        engine::FramePriority::kSceneDraw);
    engine::ApplicationHooks::RunLoaded();
    engine::SceneManager::LoadSceneAsync("Boot");
    engine::SceneManager::ProcessEndOfFrame();
    Vorn::AutoplayOptions options;
    options.stages = 3;
    options.lineSink = [](const std::string&) {};
    play_ = Vorn::Autoplay::Play(options, cancel_.Token());
  }
  ~LiveGame() {
    cancel_.Cancel();
    engine::FrameHooks::Remove(hook_);
    engine::Runtime::Shutdown();
    device_.reset();
    std::filesystem::remove_all(data_);
  }

  /// Steps undrawn frames until the moment has come and settled; false when it never came.
  bool ReachMoment(Moment m) {
    auto& model = Vorn::MainGameModel::Instance();
    for (int f = 0; f < 60 * 120; ++f) {
      const bool there = m == Moment::InPlay ? model.IsPlayerStarted()
                                             : Vorn::AdNetworkManager::Instance().IsInterstitialShowing();
      if (there) {
        // The autoplay stops here, so nothing closes the ad; a few frames let openings settle.
        cancel_.Cancel();
        for (int k = 0; k < 30; ++k) Frame();
        draw_ = true;
        Frame();  // the first drawn frame uploads and lays out what later frames reuse
        return true;
      }
      Frame();
    }
    return false;
  }

  void Frame() {
    engine::FrameLoop::Step(1.0 / 60.0);
    if (draw_) device_->EndFrame();
  }
  engine::RenderDevice& device() { return *device_; }

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::RenderDevice> device_;
  int hook_ = 0;
  bool draw_ = false;
  engine::task::CancellationTokenSource cancel_;
  engine::task::Task<Vorn::AutoplayResult> play_;
};

void BM_GameFrameDrawn(benchmark::State& state) {
  const Moment moment = static_cast<Moment>(state.range(0));
  LiveGame game(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  if (!game.ReachMoment(moment)) {
    state.SkipWithError("the game never came to that moment");
    return;
  }
  for (auto _ : state) game.Frame();
  if (const char* shot = std::getenv("VORN_BENCH_SHOT")) {
    const std::string name = std::string(shot) + (moment == Moment::InPlay ? "-play-" : "-result-") +
                             std::to_string(state.range(1)) + ".png";
    game.device().SaveScreenshot(name);
  }
}

// Arguments: the moment (0 in play, 1 the result screen under the interstitial), width, height.
// 240 frames: in play the character is still walking for all of them.
BENCHMARK(BM_GameFrameDrawn)
    ->ArgNames({"moment", "w", "h"})
    ->Args({0, 1334, 750})
    ->Args({1, 1334, 750})
    ->Args({0, 320, 180})
    ->Args({1, 320, 180})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace
