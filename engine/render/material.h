// How a flat shape looks, named and shared: its colour, a vertical gradient, an outline, and
// whether a directional light shades it.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

enum class MaterialStyle { Flat, Lit };

/// A look. Flat shapes face the camera (their normal is -z), so "lit" shading follows how head-on
/// the light meets them and from which side it comes (see ShadeLit).
struct Material {
  std::string name;
  Color color = Color::White();
  /// Set: the fill shades from color at the shape's top to this at its bottom.
  std::optional<Color> gradientColor;
  Color outlineColor = Color::Black();
  float outlineWidth = 0.0f;  ///< local units, 0 = the renderer's own outline
  MaterialStyle style = MaterialStyle::Flat;
};

/// A lit fill: a linear gradient from `lit` on the side the light comes from to `shaded` on the
/// far side. `towardsLight` is that side's direction in the x/y plane (unit, or zero when the
/// light meets the shape head-on and both colours are equal).
struct LitShade {
  Color lit;
  Color shaded;
  glm::vec2 towardsLight{0.0f};
};

/// The light's share: ambient 0.45 plus 0.55 times how head-on a light travelling along
/// `lightDirection` (world, need not be unit) meets a face looking towards -z; the sideways part
/// of the direction brightens the near side by up to 35% and darkens the far side as much.
/// A zero direction lights nothing but the ambient share. Alpha is kept.
LitShade ShadeLit(Color base, glm::vec3 lightDirection);

/// The content's materials, `<resources>/Materials.json`:
/// {"materials": [{"name": "Pin", "color": "#FFFFFF", "gradientColor": "#DDDDDD",
///   "outlineColor": "#34495E", "outlineWidth": 0.06, "style": "flat" | "lit"}, ...]}.
/// Read once per content folder, until the engine reset; a malformed entry is an error line
/// naming it and is left out. Main thread only.
class MaterialLibrary {
 public:
  /// Every material in file order (empty when the file is missing).
  static const std::vector<std::shared_ptr<const Material>>& All();
  /// The material of that name, or null.
  static std::shared_ptr<const Material> Find(std::string_view name);
};

}  // namespace engine
