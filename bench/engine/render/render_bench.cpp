// Cost of drawing frames headless: a stage-like scene, and the thick rope stroke on its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"

namespace {

using engine::Color;

std::vector<glm::vec2> Rope(int points, float sag) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(points - 1);
    out.push_back({-4 + 8 * t, 1 - sag * 4 * t * (1 - t)});
  }
  return out;
}

void BM_StageFrame(benchmark::State& state) {
  engine::SceneManager::Init();
  auto device = engine::RenderDevice::CreateHeadless(1334, 750);
  auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->SetBackgroundGradient(true, Color::Rgb(126, 200, 240), Color::Rgb(232, 246, 255));
  for (int i = 0; i < 24; ++i) {
    auto* pin = engine::GameObject::Create("Pin")->AddComponent<engine::ShapeRenderer>();
    pin->SetKind(engine::ShapeKind::Circle);
    pin->SetRadius(0.28f);
    pin->SetOutline(Color::Rgb(200, 140, 30), 0.06f);
    pin->GetTransform().SetPosition({-6 + i * 0.5f, 3 - (i % 5), 0});
  }
  for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
    auto* rope = engine::GameObject::Create("Rope")->AddComponent<engine::ShapeRenderer>();
    rope->SetKind(engine::ShapeKind::Polyline);
    rope->SetPoints(Rope(60, 1 + i * 0.3f));
    rope->SetThickness(0.16f);
    rope->SetOutline(Color::Rgb(170, 70, 30), 0.03f);
  }
  auto* label = engine::GameObject::Create("Gauge")->AddComponent<engine::TextRenderer>();
  label->SetText("20.0m");
  for (auto _ : state) {
    device->BeginFrame();
    engine::RenderSystem::DrawFrame(*device);
    device->EndFrame();
  }
  engine::SceneManager::Shutdown();
}
BENCHMARK(BM_StageFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_RopeStroke(benchmark::State& state) {
  auto device = engine::RenderDevice::CreateHeadless(1334, 750);
  std::vector<glm::vec2> px;
  for (glm::vec2 p : Rope(static_cast<int>(state.range(0)), 1.5f)) px.push_back({667 + p.x * 75, 375 - p.y * 75});
  const bool translucent = state.range(1) != 0;
  for (auto _ : state) device->GetPainter().StrokePolyline(px, 12, Color::Rgb(240, 120, 60, translucent ? 128 : 255));
}
BENCHMARK(BM_RopeStroke)->Args({60, 0})->Args({60, 1})->Args({240, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The retained layer copied over the whole output, against a clear of it: what a frame pays for
// keeping its backdrop instead of drawing it.
void BM_PasteRetainedLayer(benchmark::State& state) {
  auto device = engine::RenderDevice::CreateHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  device->DrawIntoRetainedLayer([&] { device->GetPainter().Clear(Color::Rgb(126, 200, 240)); });
  for (auto _ : state) {
    device->PasteRetainedLayer();
    device->EndFrame();
  }
}
BENCHMARK(BM_PasteRetainedLayer)->Args({1334, 750})->Args({320, 180})->Unit(benchmark::kMicrosecond);

void BM_Clear(benchmark::State& state) {
  auto device = engine::RenderDevice::CreateHeadless(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    device->GetPainter().Clear(Color::Rgb(126, 200, 240));
    device->EndFrame();
  }
}
BENCHMARK(BM_Clear)->Args({1334, 750})->Args({320, 180})->Unit(benchmark::kMicrosecond);

}  // namespace
