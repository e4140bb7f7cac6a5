// Flat shapes in world or screen space: circles, rectangles, rounded rectangles, polygons, lines.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

enum class ShapeKind { Circle, Rect, RoundedRect, Polygon, Polyline };

/// "circle", "rect", "roundedRect", "polygon", "polyline"; nullopt when unknown.
std::optional<ShapeKind> ParseShapeKind(std::string_view name);

/// A shape centred on its object (circle, rect, roundedRect) or given by points in local units
/// (polygon, polyline). color fills it (polylines are stroked in it); an outline of outlineWidth
/// is drawn centred on the edge in outlineColor (for polylines: a border along both sides).
/// A material, when set, gives the fill colour (times the renderer's colour), its gradient or
/// lit shading, and its outline when that is wider than 0.
class ShapeRenderer final : public Renderer {
 public:
  /// Most points a polygon or polyline may have from content (more is an error naming the field):
  /// drawing costs every frame in proportion to them. Points closer than half a pixel on screen
  /// are merged before drawing, and a smooth curve has at most four times as many.
  static constexpr size_t kMaxPoints = 1024;

  std::string TypeName() const override { return "ShapeRenderer"; }

  ShapeKind Kind() const { return kind_; }
  void SetKind(ShapeKind kind) { kind_ = kind; }
  /// Width and height of rect and roundedRect, local units.
  glm::vec2 Size() const { return size_; }
  void SetSize(glm::vec2 size) { size_ = size; }
  /// Circle radius, local units.
  float Radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  /// Outline of a polygon or the path of a polyline, local units.
  const std::vector<glm::vec2>& Points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points) { points_ = std::move(points); }
  /// Line width of a polyline, local units.
  float Thickness() const { return thickness_; }
  void SetThickness(float t) { thickness_ = t; }
  /// False draws only the outline of closed shapes.
  bool IsFilled() const { return filled_; }
  void SetFilled(bool on) { filled_ = on; }
  /// A polyline that joins its last point to its first.
  bool IsClosed() const { return closed_; }
  void SetClosed(bool on) { closed_ = on; }
  /// A polyline drawn as a smooth curve through its points (Catmull-Rom).
  bool IsSmooth() const { return smooth_; }
  void SetSmooth(bool on) { smooth_ = on; }
  Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutline(Color color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
  }
  /// The look shared by name (MaterialLibrary); null = the renderer's own colour and outline.
  const std::shared_ptr<const Material>& GetMaterial() const { return material_; }
  void SetMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }
  /// Covers the whole screen in color, whatever the kind, size and transform (fade overlays).
  bool FillsScreen() const { return fillScreen_; }
  void SetFillScreen(bool on) { fillScreen_ = on; }

  void Draw(const DrawContext& ctx) override;
  uint64_t LookKey() const override;
  void ReadFields(FieldReader& reader) override;

 private:
  ShapeKind kind_ = ShapeKind::Rect;
  glm::vec2 size_{1.0f, 1.0f};
  float radius_ = 0.5f;
  float cornerRadius_ = 0.1f;
  std::vector<glm::vec2> points_;
  float thickness_ = 0.1f;
  bool filled_ = true;
  bool closed_ = false;
  bool smooth_ = false;
  Color outlineColor_ = Color::Black();
  float outlineWidth_ = 0.0f;
  bool fillScreen_ = false;
  std::shared_ptr<const Material> material_;
};

/// Points of a Catmull-Rom curve through the given points, about every `stepPx` pixels apart
/// when mapped by pixelsPerUnit (at most 16 per span).
std::vector<glm::vec2> SmoothPath(const std::vector<glm::vec2>& points, bool closed, float pixelsPerUnit,
                                  float stepPx = 4.0f);

}  // namespace engine
