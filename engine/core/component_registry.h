// Component types by name, so scene and template files can create them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

/// Name -> factory table. Each module registers its types once at start-up (explicitly: static
/// initialisers in static libraries are dropped by the linker). Main thread only.
class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;

  static void Register(const std::string& name, Factory factory);
  template <class T>
  static void Register(const std::string& name) {
    Register(name, [] { return std::make_shared<T>(); });
  }
  /// A fresh component of that type, or null when the name is unknown.
  static std::shared_ptr<Component> Create(const std::string& name);
  static bool IsRegistered(const std::string& name);
  static std::vector<std::string> Names();
};

}  // namespace engine
