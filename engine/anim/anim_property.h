// Animatable properties by name: what a track may drive, registered by the module that owns it.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
struct AnimKey;

/// How a property's key values are written in a file and blended between keys.
enum class AnimValueKind {
  Number,  ///< a number, in value.x; linear between keys
  Vector,  ///< [x, y] or [x, y, z] (z = 0 when left out), in value.xyz; linear
  Scale,   ///< a number (x and y alike) or [x, y] or [x, y, z] (z = 1 when left out); linear
  Color,   ///< "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1, in value.rgba; linear per channel
  Flag,    ///< true or false, in value.x as 1 or 0; switches at each key
  Name,    ///< a string such as a resource name, in name; switches at each key
};

/// Poses the target with the value in force: blended for Number, Vector, Scale and Color, the
/// key at or before the time for Flag and Name. Returns false when the target has nothing this
/// property can drive (the animator then logs that once per track).
using AnimApplyFn = std::function<bool(GameObject& target, const AnimKey& value)>;

struct AnimPropertyInfo {
  AnimValueKind kind = AnimValueKind::Number;
  /// Empty for the animator's own "offset" and "scale", which ride on the object's pose.
  AnimApplyFn apply;
  bool IsStepped() const { return kind == AnimValueKind::Flag || kind == AnimValueKind::Name; }
};

/// The process-wide table of properties, keyed by the name tracks use ("alpha"). The animator
/// registers "offset", "scale" and "active"; render registers "alpha" and "sprite"; a module
/// adds its own with one call at start-up. Registering a name again replaces it. Main thread only.
class AnimProperties {
 public:
  static void Register(const std::string& name, AnimValueKind kind, AnimApplyFn apply);
  /// Null when no module registered the name.
  static const AnimPropertyInfo* Find(const std::string& name);
  /// The registered names, sorted (for messages).
  static std::vector<std::string> Names();
};

}  // namespace engine
