// An RGBA colour with channels in 0..1.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// Parses "#RRGGBB" or "#RRGGBBAA"; nullopt when malformed.
  static std::optional<Color> FromHex(std::string_view hex);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  bool operator==(const Color&) const = default;
};

/// Linear blend, t in 0..1.
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace engine
