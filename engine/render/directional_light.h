// A light far away: one direction for the whole scene, its object's forward (+z) axis.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"

namespace engine {

/// Shapes with a "lit" material are shaded by the first enabled light (Main()). The direction
/// is the world forward axis of the light's object: turn the object (or a parent) to turn the
/// light. No fields. Main thread only.
class DirectionalLight final : public Component {
 public:
  std::string TypeName() const override { return "DirectionalLight"; }
  /// The first enabled light, or null.
  static DirectionalLight* Main();
  /// The direction the light travels in, world space, unit length.
  glm::vec3 Direction() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
