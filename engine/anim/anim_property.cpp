// The property table and the animator's own transform and activity properties.
#include "engine/anim/anim_property.h"

#include <map>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

std::map<std::string, AnimPropertyInfo>& Table() {
  static auto* t = [] {
    auto* table = new std::map<std::string, AnimPropertyInfo>();
    // Offsets and scales are relative to the pose the game gives the object, which needs the
    // animator's own bookkeeping, so they carry no apply function.
    (*table)["offset"] = {AnimValueKind::Vector, nullptr};
    (*table)["scale"] = {AnimValueKind::Scale, nullptr};
    (*table)["active"] = {AnimValueKind::Flag, [](GameObject& go, const AnimKey& key) {
                            const bool on = key.value.x != 0;
                            if (go.IsActiveSelf() != on) go.SetActive(on);
                            return true;
                          }};
    return table;
  }();
  return *t;
}

}  // namespace

void AnimProperties::Register(const std::string& name, AnimValueKind kind, AnimApplyFn apply) {
  Table()[name] = {kind, std::move(apply)};
}

const AnimPropertyInfo* AnimProperties::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> AnimProperties::Names() {
  std::vector<std::string> out;
  for (auto& [name, info] : Table()) out.push_back(name);
  return out;
}

}  // namespace engine
