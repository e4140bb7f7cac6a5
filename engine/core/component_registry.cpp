// Component factory table.
#include "engine/core/component_registry.h"

#include <map>

#include "engine/core/component.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory>& Table() {
  static std::map<std::string, ComponentRegistry::Factory> t;
  return t;
}
}  // namespace

void ComponentRegistry::Register(const std::string& name, Factory factory) { Table()[name] = std::move(factory); }

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return nullptr;
  auto c = it->second();
  if (c) c->typeName_ = name;
  return c;
}

bool ComponentRegistry::IsRegistered(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

}  // namespace engine
