// Cost of instantiating a 50-object template (a stage-sized tree) and destroying it again.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"

namespace {

class Marker : public engine::Component {
 public:
  void ReadFields(engine::FieldReader& r) override {
    value = r.Float("value");
    other = r.Object("other");
  }
  float value = 0;
  engine::GameObject* other = nullptr;
};

nlohmann::json MakeTree() {
  // A root with 7 groups of 7 children; every child has a component that refers to its sibling.
  nlohmann::json root = {{"name", "Stage"}, {"children", nlohmann::json::array()}};
  for (int g = 0; g < 7; ++g) {
    nlohmann::json group = {{"name", "G" + std::to_string(g)}, {"children", nlohmann::json::array()}};
    for (int c = 0; c < 7; ++c) {
      group["children"].push_back(
          {{"name", "C" + std::to_string(c)},
           {"position", {c, g, 0}},
           {"components",
            {{{"type", "Marker"},
              {"fields",
               {{"value", c * 0.5}, {"other", "G" + std::to_string(g) + "/C" + std::to_string((c + 1) % 7)}}}}}}});
    }
    root["children"].push_back(group);
  }
  return root;
}

void BM_Instantiate50(benchmark::State& state) {
  engine::Runtime::Boot({"", "/tmp/vorn-bench-data"});
  engine::ComponentRegistry::Register<Marker>("Marker");
  auto t = engine::Template::FromJson(MakeTree(), "bench");
  for (auto _ : state) {
    engine::GameObject* go = engine::Instantiate(*t);
    benchmark::DoNotOptimize(go);
    state.PauseTiming();
    engine::DestroyImmediate(go);
    state.ResumeTiming();
  }
  engine::Runtime::Shutdown();
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace
