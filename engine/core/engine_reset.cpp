// Reset registry.
#include "engine/core/engine_reset.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
  std::string name;
  EngineReset::ResetFn fn;
};
// Never destroyed: modules may register from static teardown paths.
std::vector<Entry>& Entries() {
  static auto* e = new std::vector<Entry>();
  return *e;
}
bool gRunning = false;
}  // namespace

void EngineReset::Register(const std::string& name, ResetFn fn) {
  for (auto& e : Entries()) {
    if (e.name == name) {
      e.fn = std::move(fn);
      return;
    }
  }
  Entries().push_back({name, std::move(fn)});
}

void EngineReset::RunAll() {
  gRunning = true;
  // Copy: a reset may register another.
  auto entries = Entries();
  for (auto& e : entries)
    if (e.fn) e.fn();
  gRunning = false;
}

bool EngineReset::IsRunning() { return gRunning; }

}  // namespace engine
