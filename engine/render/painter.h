// Low-level drawing in screen pixels: anti-aliased shapes, gradients, textures and text.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/text_style.h"

namespace engine {

class Texture;
namespace detail {
struct DeviceState;
}

/// A rectangle in pixels: top-left corner and size.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

/// Draws into its device's current frame. Coordinates are device pixels, origin at the top-left,
/// y down, as SDL counts them (everything above the painter uses y-up screen points and converts
/// with Screen::ToDevicePixel); angles are degrees clockwise on screen. Edges get a one-pixel soft fringe. Owned by its
/// RenderDevice (RenderDevice::painter()); valid as long as the device. Main thread only.
class Painter {
 public:
  explicit Painter(detail::DeviceState& state) : s_(state) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Fills the whole output with one colour, replacing what was there (alpha included).
  void Clear(Color color);
  void FillRect(const RectF& rect, Color color);
  /// radius is clamped to half the shorter side.
  void FillRoundedRect(const RectF& rect, float radius, Color color);
  void FillCircle(glm::vec2 center, float radius, Color color);
  /// A ring of the given line width centred on the circle of that radius.
  void StrokeCircle(glm::vec2 center, float radius, float width, Color color);
  /// Any simple polygon (convex or not, either winding; no self-crossing).
  void FillPolygon(std::span<const glm::vec2> points, Color color);
  /// A thick line through the points with round joins and caps; closed joins the last point to
  /// the first. A translucent colour covers each pixel once, however the line overlaps itself.
  void StrokePolyline(std::span<const glm::vec2> points, float width, Color color, bool closed = false);
  /// A rectangle shading from top to bottom.
  void FillVerticalGradient(const RectF& rect, Color top, Color bottom);

  /// Draws a region of a texture (all of it when src is empty) into dest, turned by angle degrees
  /// about dest's centre and multiplied by tint. Invalid textures draw nothing.
  void DrawTexture(const Texture& texture, std::optional<RectF> src, const RectF& dest, float angle = 0,
                   Color tint = Color::White(), bool flipX = false, bool flipY = false);

  /// Draws UTF-8 text ('\n' starts a line) with the given anchor point of its block at position,
  /// turned by angle degrees about that point. Characters the font lacks (Japanese in DejaVu Sans)
  /// make the line fall back to IPAGothic.
  void DrawText(std::string_view text, const Font& font, glm::vec2 position, Color color,
                TextAnchor anchor = TextAnchor::UpperLeft, float angle = 0);
  /// Limits drawing to a rectangle of device pixels (a scroll view's viewport); nullopt lifts it.
  void SetClip(std::optional<RectF> rect);

  /// Size in pixels of the block DrawText would draw.
  glm::vec2 MeasureText(std::string_view text, const Font& font);

 private:
  detail::DeviceState& s_;
};

}  // namespace engine
