// Cost of one empty headless frame: the frame order with nothing to do.
#include <benchmark/benchmark.h>

#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

void BM_EmptyHeadlessFrame(benchmark::State& state) {
  engine::Runtime::Boot({"", "/tmp/vorn-bench-data"});
  for (auto _ : state) engine::FrameLoop::Step(1.0 / 60.0);
  engine::Runtime::Shutdown();
}
BENCHMARK(BM_EmptyHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
