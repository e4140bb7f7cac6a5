// Cost of one frame of a running stage (Stage002: two ropes, the character walking) without drawing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/game_components.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_manager.h"

namespace {

struct Feed {
  int kind;  // 0 down, 1 move, 2 up
  glm::vec2 at;
};

void Step(std::vector<Feed> feed = {}) {
  const int hook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [&feed] {
        for (auto& f : feed) {
          if (f.kind == 0) engine::Input::FingerDown(0, f.at);
          if (f.kind == 1) engine::Input::FingerMove(0, f.at);
          if (f.kind == 2) engine::Input::FingerUp(0, f.at);
        }
      },
      engine::FramePriority::kScriptedTouches);
  engine::FrameLoop::Step(1.0 / 60.0);
  engine::FrameHooks::Remove(hook);
}

void RunStage(benchmark::State& state, bool draw) {
  const auto data = std::filesystem::temp_directory_path() / ("vorn-bench-stage-" + std::to_string(getpid()));
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  engine::Runtime::Boot({"", data});
  Vorn::RegisterGameComponents();
  std::unique_ptr<engine::RenderDevice> device;
  int renderHook = 0;
  if (draw) {
    device = engine::RenderDevice::CreateHeadless(1334, 750);
    engine::RenderDevice* d = device.get();
    renderHook = engine::FrameHooks::Add(
        engine::FramePhase::Render,
        [d] {
          d->BeginFrame();
          engine::RenderSystem::DrawFrame(*d);
        },
        engine::FramePriority::kSceneDraw);
  }
  Vorn::StageLab::SetRequestedStage("Stage002");
  engine::SceneManager::LoadSceneAsync("StageLab");
  Vorn::StageLab* lab = nullptr;
  for (int i = 0; i < 60 && !(lab && lab->IsReady()); ++i) {
    Step();
    lab = engine::FindObjectOfType<Vorn::StageLab>();
  }
  Vorn::StageManager* m = lab->stageManager();
  auto pins = m->stageController()->pinList();
  auto screen = [&](int i) { return glm::vec2(m->mainCamera()->WorldToScreenPoint(pins[i]->transform().position())); };
  for (auto [a, b] : {std::pair{0, 1}, std::pair{1, 2}}) {
    Step({{0, screen(a)}});
    for (int k = 1; k <= 8; ++k) Step({{1, screen(a) + (screen(b) - screen(a)) * (k / 8.0f)}});
    Step({{2, screen(b)}});
    Step();
    Step();
  }
  lab->PressStart();
  for (auto _ : state) Step();
  state.counters["ropes"] = static_cast<double>(m->tightenedRopeList().size());
  state.counters["won"] = lab->result();
  if (renderHook) engine::FrameHooks::Remove(renderHook);
  engine::Runtime::Shutdown();
  device.reset();
  std::filesystem::remove_all(data);
}
void BM_RunningStageFrame(benchmark::State& state) { RunStage(state, false); }
void BM_RunningStageFrameDrawn(benchmark::State& state) { RunStage(state, true); }
// 1000 frames: the walk across both ropes to the goal (won = 1 once it arrived).
BENCHMARK(BM_RunningStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);
// The same with the software renderer drawing every frame at 1334 x 750.
BENCHMARK(BM_RunningStageFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
