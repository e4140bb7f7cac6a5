// Cost of per-frame subscriptions: one Update pass over N of them, reported per callback.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/object_streams.h"
#include "engine/rx/subject.h"

using namespace engine::rx;

namespace {

class Plain : public engine::Component {};

void ReportPerCallback(benchmark::State& state, int64_t callbacks) {
  state.counters["per_callback"] = benchmark::Counter(
      static_cast<double>(callbacks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Plain EveryUpdate subscriptions: the frame list, the node and the handler.
void BM_EveryUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t sum = 0;
  CompositeDisposable subs;
  for (int i = 0; i < n; ++i) EveryUpdate().Subscribe([&sum](int64_t c) { sum += c; }).AddTo(subs);
  for (auto _ : state) engine::FrameHooks::Run(engine::FramePhase::Update);
  benchmark::DoNotOptimize(sum);
  subs.Dispose();
  engine::FrameHooks::Run(engine::FramePhase::Update);  // drops the dead nodes
  ReportPerCallback(state, n);
}

// One component per object, each with UpdateAsObservable: adds the active-and-enabled check.
void BM_UpdateAsObservable(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::SceneManager::Init();
  int64_t ticks = 0;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < n; ++i) {
    auto* go = engine::GameObject::Create("o");
    auto* c = go->AddComponent<Plain>();
    UpdateAsObservable(*c).Subscribe([&ticks] { ++ticks; }).AddTo(*c);
    objects.push_back(go);
  }
  for (auto _ : state) engine::FrameHooks::Run(engine::FramePhase::Update);
  benchmark::DoNotOptimize(ticks);
  engine::SceneManager::Shutdown();  // destroys the objects, which ends the subscriptions
  engine::FrameHooks::Run(engine::FramePhase::Update);
  ReportPerCallback(state, n);
}

// A typical chain: filtered and mapped before the handler.
void BM_EveryUpdateWhereSelect(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t sum = 0;
  bool gate = true;
  CompositeDisposable subs;
  for (int i = 0; i < n; ++i)
    EveryUpdate()
        .Where([&gate] { return gate; })
        .Select([](int64_t c) { return c * 2; })
        .Subscribe([&sum](int64_t v) { sum += v; })
        .AddTo(subs);
  for (auto _ : state) engine::FrameHooks::Run(engine::FramePhase::Update);
  benchmark::DoNotOptimize(sum);
  subs.Dispose();
  engine::FrameHooks::Run(engine::FramePhase::Update);
  ReportPerCallback(state, n);
}

// A subject with N subscribers: one OnNext.
void BM_SubjectOnNext(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Subject<int> subject;
  int64_t sum = 0;
  CompositeDisposable subs;
  for (int i = 0; i < n; ++i) subject.Subscribe([&sum](int v) { sum += v; }).AddTo(subs);
  for (auto _ : state) subject.OnNext(1);
  benchmark::DoNotOptimize(sum);
  subs.Dispose();
  ReportPerCallback(state, n);
}

BENCHMARK(BM_EveryUpdate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_UpdateAsObservable)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EveryUpdateWhereSelect)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SubjectOnNext)->Arg(1000)->Arg(10000);

}  // namespace
