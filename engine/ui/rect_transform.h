// The rectangle a UI element occupies, relative to its parent's rectangle.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Camera;
class RectTransform;
namespace ui_detail {
struct NodeCache;
const NodeCache& Node(const RectTransform& rect);
}  // namespace ui_detail

/// Places a UI element inside its parent's rectangle (the canvas for a root). The anchors are
/// fractions of the parent rectangle (anchorMin = anchorMax pins a point, different anchors
/// stretch); the element's pivot sits at the anchor reference point (the anchors interpolated by
/// the pivot) plus anchoredPosition; its size is the anchors' span plus sizeDelta; localScale
/// scales it and its children about the pivot. Units are canvas units (reference pixels under a
/// scaler). The computed rectangle is refreshed by the canvas layout pass (every frame before
/// input dispatch and before drawing, or Canvas::LayoutAll). Main thread only.
class RectTransform final : public Component {
 public:
  std::string TypeName() const override { return "RectTransform"; }

  glm::vec2 AnchorMin() const { return anchorMin_; }
  glm::vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(glm::vec2 a) { anchorMin_ = a; }
  void SetAnchorMax(glm::vec2 a) { anchorMax_ = a; }
  /// Both anchors at once (a point when equal).
  void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min, anchorMax_ = max; }
  /// (0, 0) is the bottom-left corner, (0.5, 1) the middle of the top edge.
  glm::vec2 Pivot() const { return pivot_; }
  void SetPivot(glm::vec2 p) { pivot_ = p; }
  glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(glm::vec2 p) { anchoredPosition_ = p; }
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 s) { sizeDelta_ = s; }
  glm::vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec2 s) { localScale_ = s; }

  /// The parent RectTransform (null for a canvas root or an element outside any).
  RectTransform* ParentRect() const;
  /// The canvas this element is laid out by (the nearest Canvas on it or an ancestor), or null.
  Canvas* GetCanvas() const;

  // Results of the last layout pass.
  /// The element's rectangle in screen points (scales and the canvas scaler applied).
  const UiRect& ScreenRect() const { return screenRect_; }
  /// Its rectangle in its parent's local units.
  const UiRect& LocalRect() const { return localRect_; }
  /// Screen points per local unit of this element (its children's units).
  glm::vec2 ScreenScale() const { return toScreenScale_; }
  /// Local point (relative to the bottom-left of localRect) to a screen point, and back.
  glm::vec2 LocalToScreen(glm::vec2 local) const { return toScreenOffset_ + toScreenScale_ * local; }
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;
  /// The pivot's position within localRect, in parent units.
  glm::vec2 PivotPosition() const { return pivotPosition_; }

  /// Layout pass only: places this element inside a parent rectangle given in the parent's units,
  /// whose local-to-screen mapping is offset + scale * p.
  void Layout(const UiRect& parentLocal, glm::vec2 parentOffset, glm::vec2 parentScale);
  /// Layout pass only: makes this the full-screen root of a canvas of `size` canvas units shown at
  /// `scale` screen points per unit.
  void LayoutAsRoot(glm::vec2 size, float scale);

  void ReadFields(FieldReader& reader) override;

 private:
  friend const ui_detail::NodeCache& ui_detail::Node(const RectTransform& rect);
  mutable std::shared_ptr<ui_detail::NodeCache> node_;
  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 localScale_{1.0f};

  UiRect localRect_;
  UiRect screenRect_;
  glm::vec2 pivotPosition_{0.0f};
  glm::vec2 toScreenOffset_{0.0f};
  glm::vec2 toScreenScale_{1.0f};
};

/// Point conversions a label that follows a world object needs. Main thread only.
namespace RectTransformUtility {
/// A world point to a screen point through a camera (bottom-left origin, y up); without a camera
/// the point's x and y are taken as screen points already.
glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 world);
/// A screen point to a point in rect's local units relative to its pivot (what anchoredPosition
/// of a child anchored at that pivot would be, before the child's scale). camera is the canvas's
/// UI camera for a screen-space-camera canvas, null for an overlay. False when the point cannot be
/// mapped (a degenerate scale).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera,
                                        glm::vec2* localPoint);
/// Whether the screen point falls in the element's computed rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint, const Camera* camera = nullptr);
}  // namespace RectTransformUtility

}  // namespace engine
