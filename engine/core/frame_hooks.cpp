// Frame hook registry.
#include "engine/core/frame_hooks.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Entry {
  int id;
  FramePhase phase;
  int priority;
  FrameHooks::Hook hook;
};

// Never destroyed: hooks are removed by objects that may die during static teardown.
std::vector<Entry>& Entries() {
  static auto* e = new std::vector<Entry>();
  return *e;
}
int gNextId = 1;

}  // namespace

int FrameHooks::Add(FramePhase phase, Hook hook, int priority) {
  int id = gNextId++;
  auto& e = Entries();
  Entry entry{id, phase, priority, std::move(hook)};
  auto pos = std::upper_bound(e.begin(), e.end(), entry, [](const Entry& a, const Entry& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    return a.priority < b.priority;
  });
  e.insert(pos, std::move(entry));
  return id;
}

void FrameHooks::Remove(int id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

void FrameHooks::Run(FramePhase phase) {
  // Copy: a hook may add or remove hooks.
  std::vector<Hook> hooks;
  for (auto& e : Entries())
    if (e.phase == phase) hooks.push_back(e.hook);
  for (auto& h : hooks) h();
}

}  // namespace engine
