// The one reader of a point written as [x, y] in authored JSON (stages, scenes, touch scripts).
#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine {

/// What ReadJsonPoint accepts besides a plain [x, y].
struct JsonPointRules {
  /// Each part must lie within ±limit (world coordinates, screen points); infinite by default.
  float limit = std::numeric_limits<float>::infinity();
  /// A third number (z) is accepted and ignored: a position read as a point in the plane.
  bool allowZ = false;
};

namespace json_point_detail {
template <class Json>
std::optional<float> Part(const Json& v, float limit) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.template get<double>();
  if (!std::isfinite(d) || !(std::abs(d) <= static_cast<double>(limit))) return std::nullopt;
  const float f = static_cast<float>(d);
  if (!std::isfinite(f)) return std::nullopt;  // beyond a float's range
  return f;
}
}  // namespace json_point_detail

/// The point of `v` when it is [x, y] (or [x, y, z] when allowed) of finite numbers within the
/// limit; nullopt otherwise. For nlohmann::json and ordered_json alike. Pure; any thread.
template <class Json = nlohmann::json>
std::optional<glm::vec2> ReadJsonPoint(const Json& v, JsonPointRules rules = {}) {
  using json_point_detail::Part;
  if (!v.is_array() || !(v.size() == 2 || (rules.allowZ && v.size() == 3))) return std::nullopt;
  const auto x = Part(v[0], rules.limit), y = Part(v[1], rules.limit);
  if (!x || !y) return std::nullopt;
  if (v.size() == 3 && !Part(v[2], std::numeric_limits<float>::infinity())) return std::nullopt;
  return glm::vec2(*x, *y);
}

}  // namespace engine
