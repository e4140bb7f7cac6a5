// ApplicationHooks: the ordered list and its guarded run.
#include "engine/runtime/application_hooks.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, std::function<void()>>>& List() {
  static std::vector<std::pair<std::string, std::function<void()>>> l;
  return l;
}
}  // namespace

void ApplicationHooks::OnLoaded(const std::string& name, std::function<void()> fn) {
  auto& l = List();
  auto it = std::find_if(l.begin(), l.end(), [&](auto& e) { return e.first == name; });
  if (it != l.end())
    it->second = std::move(fn);
  else
    l.emplace_back(name, std::move(fn));
}

bool ApplicationHooks::Remove(const std::string& name) {
  return std::erase_if(List(), [&](auto& e) { return e.first == name; }) > 0;
}

void ApplicationHooks::RunLoaded() {
  auto hooks = List();  // a hook may register or remove hooks
  for (auto& [name, fn] : hooks) {
    if (!fn) continue;
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error("Application loaded hook '" + name + "' failed: " + e.what());
    } catch (...) {
      Log::Error("Application loaded hook '" + name + "' failed");
    }
  }
}

}  // namespace engine
