// Draws a rope as a smooth thick curve.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine {

class Rope;

/// Draws each piece of a Rope as a Catmull-Rom curve through its particles, in the renderer's
/// colour, with an optional darker border. Widths are world units. Registered as "RopeRenderer".
/// Main thread only.
class RopeRenderer final : public Renderer {
 public:
  std::string TypeName() const override { return "RopeRenderer"; }
  /// Fields: rope (object path; else the Rope on this object), width (0 = the rope's thickness),
  /// outlineColor, outlineWidth (0 = none), and the Renderer fields.
  void ReadFields(FieldReader& reader) override;

  /// The rope drawn; the Rope on this object unless set.
  Rope* GetRope() const;
  void SetRope(Rope* rope);
  /// Stroke width in world units; 0 draws the rope's thickness.
  float Width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  /// A border of width world units along both sides and round the ends.
  void SetOutline(Color color, float width);

  void Draw(const DrawContext& ctx) override;

 private:
  Ref<Rope> rope_;
  bool explicit_ = false;
  float width_ = 0.0f;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0.0f;
};

}  // namespace engine
