// The immediate GUI's cost per frame: the GuiLab panel's widgets, ImGui's layout and drawing on
// the headless software renderer, with no world drawn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/render/render_device.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "engine/samples/gui_lab.h"
#include "engine/samples/samples.h"

namespace {

void BM_GuiLabFrame(benchmark::State& state) {
  engine::samples::RegisterSamples();
  engine::RuntimeConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vorn_bench_gui";
  engine::Runtime::Boot(cfg);
  {
    auto device = engine::RenderDevice::CreateHeadless(1334, 750);
    auto host = std::make_unique<engine::GuiHost>(*device);
    engine::GameObject::Create("GUI")->AddComponent<engine::samples::GuiLabPanel>();
    for (int i = 0; i < 3; ++i) engine::FrameLoop::Step(1.0 / 60.0);  // layout settles, atlas made
    for (auto _ : state) engine::FrameLoop::Step(1.0 / 60.0);
    engine::Runtime::Shutdown();
    host.reset();
  }
}
BENCHMARK(BM_GuiLabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
