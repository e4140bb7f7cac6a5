// How text is set: which font at which pixel size, and where the text sits around its anchor point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A font by name ("DejaVuSans", "DejaVuSans-Bold", "IPAGothic", or a file `<content>/fonts/<name>.ttf`
/// or `.otf`) at a size in pixels (the font's em height on screen).
struct Font {
  std::string name = "DejaVuSans";
  float pixelSize = 24.0f;
};

/// Which point of the text block the anchor position names; lines are aligned left, centred or
/// right to match.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// "upperLeft" ... "lowerRight" (the enumerator names in lower camel case); nullopt when unknown.
std::optional<TextAnchor> ParseTextAnchor(std::string_view name);
/// Horizontal part: 0 left, 0.5 centre, 1 right. Vertical part: 0 top, 0.5 middle, 1 bottom.
float AnchorX(TextAnchor anchor);
float AnchorY(TextAnchor anchor);

}  // namespace engine
