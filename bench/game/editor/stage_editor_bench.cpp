// The editor model's costs per user action on the largest shipped stage: an edit with its undo
// snapshot, an undo, writing the file text, formatting a stage that is already formatted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "game/editor/stage_editor.h"
#include "game/editor/stage_saver.h"
#include "game/editor/stage_warnings.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(VORN_SOURCE_DIR) / "content";

Vorn::StageDocument Stage004() { return *Vorn::StageDocument::Load(kContent, "Stage004", nullptr); }

const Vorn::StageItemRef kPin{Vorn::StageItemKind::Pin, "Pin1"};

void BM_EditorMoveWithUndoStep(benchmark::State& state) {
  Vorn::StageEditor e(Stage004());
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.25f;
    benchmark::DoNotOptimize(e.Edit([&](Vorn::StageDocument& d) { return d.Move(kPin, {x, 0}); }));
  }
}
BENCHMARK(BM_EditorMoveWithUndoStep);

void BM_EditorMoveInsideGroup(benchmark::State& state) {
  Vorn::StageEditor e(Stage004());
  e.BeginGroup();
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.25f;
    benchmark::DoNotOptimize(e.Edit([&](Vorn::StageDocument& d) { return d.Move(kPin, {x, 0}); }));
  }
  e.EndGroup();
}
BENCHMARK(BM_EditorMoveInsideGroup);

void BM_EditorUndoRedo(benchmark::State& state) {
  Vorn::StageEditor e(Stage004());
  e.Edit([&](Vorn::StageDocument& d) { return d.Move(kPin, {1, 0}); });
  for (auto _ : state) {
    e.Undo();
    e.Redo();
  }
}
BENCHMARK(BM_EditorUndoRedo);

void BM_StageTemplateText(benchmark::State& state) {
  const Vorn::StageDocument d = Stage004();
  for (auto _ : state) benchmark::DoNotOptimize(d.TemplateText());
}
BENCHMARK(BM_StageTemplateText);

void BM_StageWarnings(benchmark::State& state) {
  const Vorn::StageDocument d = Stage004();
  for (auto _ : state) benchmark::DoNotOptimize(Vorn::StageWarnings(d));
}
BENCHMARK(BM_StageWarnings);

}  // namespace

namespace {

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

// Resident memory a full history of undo steps takes (the counter, in KiB).
void BM_EditorFullHistoryMemory(benchmark::State& state) {
  for (auto _ : state) {
    const long before = ResidentKb();
    Vorn::StageEditor e(Stage004());
    for (size_t i = 0; i < Vorn::StageEditor::kMaxUndoSteps; ++i)
      e.Edit([&](Vorn::StageDocument& d) { return d.Move(kPin, {float(i), 0}); });
    state.counters["historyKiB"] = static_cast<double>(ResidentKb() - before);
  }
}
BENCHMARK(BM_EditorFullHistoryMemory)->Iterations(1);

}  // namespace
