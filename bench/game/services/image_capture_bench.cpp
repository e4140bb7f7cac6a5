// Trimming and merging full-screen textures (1334 x 750) in memory.
#include <benchmark/benchmark.h>

#include "game/services/image_capture_manager.h"

namespace {

engine::Texture2D Screen() {
  engine::Texture2D t(1334, 750);
  std::vector<engine::Color32> px(1334 * 750);
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i >> 16),
             static_cast<uint8_t>(i * 7)};
  t.SetPixels32(std::move(px));
  return t;
}

void BM_TrimHalfScreen(benchmark::State& state) {
  engine::Texture2D base = Screen();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Vorn::ImageCaptureManager::Instance().TrimTexture(base, {0, 0, 667, 375}, engine::TextureFormat::RGBA32));
}
BENCHMARK(BM_TrimHalfScreen)->Unit(benchmark::kMicrosecond);

void BM_MergeFullScreen(benchmark::State& state) {
  engine::Texture2D base = Screen();
  engine::Texture2D add = Screen();
  for (auto _ : state) benchmark::DoNotOptimize(Vorn::ImageCaptureManager::Instance().MergeTexture(base, add));
}
BENCHMARK(BM_MergeFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
