// Base of everything the render system draws: sorting order, colour, fade alpha, world or screen space.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Painter;
class RenderDevice;

/// What a renderer draws with: the device, its painter, and the mapping of its object's local
/// (x, y) to screen pixels. Valid only during Renderer::Draw.
struct DrawContext {
  RenderDevice& device;
  Painter& painter;
  /// Local point (x, y, 0, 1) to device pixels (x, y; top-left origin, what the painter takes);
  /// includes the camera for world renderers.
  glm::mat4 toPixels;
  /// True for screen-space renderers (placed in screen points, bottom-left origin, y up).
  bool screenSpace = false;

  glm::vec2 Map(glm::vec2 local) const { return glm::vec2(toPixels * glm::vec4(local, 0.0f, 1.0f)); }
  /// Pixel vectors of one local unit along x and y.
  glm::vec2 AxisX() const { return glm::vec2(toPixels[0]); }
  glm::vec2 AxisY() const { return glm::vec2(toPixels[1]); }
  /// Pixels per local unit (the geometric mean of both axes).
  float PixelScale() const;
  /// Degrees clockwise on screen of the local x axis (for textures and text).
  float Angle() const;
  /// True when the local frame shows mirrored (a negative scale), so pictures must flip.
  bool IsMirrored() const;
  /// True when both axes have the same length and are perpendicular (circles stay circles).
  bool IsUniform() const;
};

/// A component the RenderSystem draws each frame while it is active and enabled. World renderers
/// are placed by their transform (position, z rotation, scale) under the main camera; screen-space
/// ones read their transform as screen points (pixels from the bottom-left, y up). Drawn by sortingOrder (lower
/// first), then farther from the camera first, then the order they were enabled in. Main thread only.
class Renderer : public Component {
 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// The colour (fill of shapes, tint of sprites, colour of text), channels 0..1.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Opacity multiplier 0..1 over color's alpha, for animations and fades (1 by default).
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool IsScreenSpace() const { return screenSpace_; }
  void SetScreenSpace(bool on) { screenSpace_ = on; }
  /// color with its alpha times Alpha().
  Color EffectiveColor() const;

  /// Draws with the given mapping. Called by RenderSystem only.
  virtual void Draw(const DrawContext& ctx) = 0;
  /// A hash of everything that decides what Draw paints besides the mapping (fields, colour,
  /// alpha), or 0 when the renderer cannot tell (its picture may change by itself). The render
  /// system keeps renderers whose key and mapping stay the same in a retained layer.
  virtual uint64_t LookKey() const { return 0; }
  /// Increases each time any renderer is enabled; RenderSystem sorts ties by it.
  uint64_t EnableSequence() const { return enableSequence_; }

  /// Reads sortingOrder, color, alpha, screenSpace. Subclasses call it from their ReadFields.
  void ReadFields(FieldReader& reader) override;

 protected:
  Renderer() = default;
  void OnEnable() final;
  void OnDisable() final;
  /// Called when enabled, before the renderer is drawn: load what it draws here, not in Draw.
  virtual void Prepare() {}

 private:
  int sortingOrder_ = 0;
  Color color_ = Color::White();
  float alpha_ = 1.0f;
  bool screenSpace_ = false;
  uint64_t enableSequence_ = 0;
};

}  // namespace engine
