// DirectionalLight: the enabled lights in enabling order.
#include "engine/render/directional_light.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
namespace {

std::vector<Ref<DirectionalLight>>& Enabled() {
  static std::vector<Ref<DirectionalLight>> lights;
  static const bool registered = [] {
    EngineReset::Register("engine.lights", [] { Enabled().clear(); });
    return true;
  }();
  (void)registered;
  return lights;
}

}  // namespace

DirectionalLight* DirectionalLight::Main() {
  auto& lights = Enabled();
  std::erase_if(lights, [](const Ref<DirectionalLight>& l) { return l.Get() == nullptr; });
  return lights.empty() ? nullptr : lights.front().Get();
}

glm::vec3 DirectionalLight::Direction() const { return glm::normalize(GetTransform().Forward()); }

void DirectionalLight::OnEnable() { Enabled().push_back(GetRef<DirectionalLight>()); }

void DirectionalLight::OnDisable() {
  std::erase_if(Enabled(), [this](const Ref<DirectionalLight>& l) { return l.Get() == this || l.Get() == nullptr; });
}

}  // namespace engine
