// Low-level drawing in screen pixels: anti-aliased shapes, gradients, textures and text.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/render/text_style.h"

namespace engine {

class Texture;
namespace detail {
struct DeviceState;
struct TextBlock;
}  // namespace detail

/// Bounds on what text draws, so outside input cannot make huge glyph textures: text larger than
/// kMaxTextPixelSize on screen draws nothing, a block shows its first kMaxTextLines lines, and a
/// line its first kMaxTextLineBytes bytes and kMaxTextLineWidth pixels (at up to 256 px a glyph).
inline constexpr float kMaxTextPixelSize = 4096.0f;
inline constexpr size_t kMaxTextLines = 2000;
inline constexpr size_t kMaxTextLineBytes = 16 * 1024;
inline constexpr int kMaxTextLineWidth = 8192;

/// Text split and measured once (each line rendered on its first draw) for drawing many times: a
/// text that does not change costs a frame only the drawing of its visible lines. Made by
/// Painter::LayoutText; it belongs to that painter's device and draws nothing once the device or
/// its text caches are gone (IsValid() false, so make it again). Cheap to copy. Main thread only.
class TextLayout {
 public:
  TextLayout() = default;
  /// False when empty or when its device's caches are gone.
  bool IsValid() const;
  /// Size in pixels of the block (0 x 0 when invalid).
  glm::vec2 Size() const;

 private:
  friend class Painter;
  std::shared_ptr<detail::TextBlock> block_;
};

/// A rectangle in pixels: top-left corner and size.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

/// Draws into its device's current frame. Coordinates are device pixels, origin at the top-left,
/// y down, as SDL counts them (everything above the painter uses y-up screen points and converts
/// with Screen::ToDevicePixel); angles are degrees clockwise on screen. Edges get a one-pixel soft fringe. Owned by its
/// RenderDevice (RenderDevice::GetPainter()); valid as long as the device. Main thread only.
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
  /// A polygon (as FillPolygon) shading linearly from `from` at the point fromPx to `to` at
  /// toPx, each colour held beyond its end.
  void FillPolygonGradient(std::span<const glm::vec2> points, Color from, Color to, glm::vec2 fromPx, glm::vec2 toPx);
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
  /// Lays text out once for the retained DrawText below (same bounds, same look).
  TextLayout LayoutText(std::string_view text, const Font& font);
  /// Draws a layout like DrawText above; lines off the output are skipped. Invalid layouts draw
  /// nothing.
  void DrawText(const TextLayout& layout, glm::vec2 position, Color color, TextAnchor anchor = TextAnchor::UpperLeft,
                float angle = 0);

 private:
  detail::DeviceState& s_;
};

}  // namespace engine
