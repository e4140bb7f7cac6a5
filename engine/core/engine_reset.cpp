// Reset registry.
#include "engine/core/engine_reset.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
  std::string name;
  EngineReset::ResetFn fn;
  ResetStage stage;
};
// Never destroyed, and made on first use: modules register from static initialisers and from
// static teardown paths alike.
std::vector<Entry>& Entries() {
  static auto* e = new std::vector<Entry>();
  return *e;
}
bool gRunning = false;
}  // namespace

void EngineReset::Register(const std::string& name, ResetFn fn, ResetStage stage) {
  for (auto& e : Entries()) {
    if (e.name == name) {
      e.fn = std::move(fn);
      e.stage = stage;
      return;
    }
  }
  Entries().push_back({name, std::move(fn), stage});
}

void EngineReset::RunAll() {
  if (gRunning) return;  // a reset that triggers another boot or shutdown must not recurse
  gRunning = true;
  // Copy: a reset may register another.
  const auto entries = Entries();
  // Work runs again after State: dropping a subscription or a cache can abandon a completion
  // source, whose cancellation must reach its task before the singletons that task uses go.
  for (ResetStage stage :
       {ResetStage::Objects, ResetStage::Work, ResetStage::State, ResetStage::Work, ResetStage::Singletons})
    for (const auto& e : entries)
      if (e.stage == stage && e.fn) e.fn();
  gRunning = false;
}

bool EngineReset::IsRunning() { return gRunning; }

}  // namespace engine
