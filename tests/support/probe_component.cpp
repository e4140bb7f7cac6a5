// Probe registration.
#include "tests/support/probe_component.h"

#include "engine/core/component_registry.h"

namespace testing_support {

std::vector<std::string>& Probe::events() {
  static std::vector<std::string> e;
  return e;
}

void Probe::Register() { engine::ComponentRegistry::Register<Probe>("Probe"); }

}  // namespace testing_support
