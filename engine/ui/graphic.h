// Base of the UI elements that draw: a colour, a raycast-target flag, and drawing in its rectangle.
#pragma once

#include <optional>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Painter;
class RectTransform;
class RenderDevice;

/// What a graphic draws with; valid only during Graphic::Draw.
struct UiDrawContext {
  RenderDevice& device;
  Painter& painter;
  /// Screen height in pixels, for turning y-up screen points into device rows.
  float screenHeight = 0;
  /// Screen points per canvas unit of the canvas being drawn.
  float scaleFactor = 1.0f;
  /// The visible part of the screen (a scroll view's viewport), in screen points.
  std::optional<UiRect> clip;
};

/// A UI element drawn by its canvas each frame while active and enabled, in its RectTransform's
/// rectangle. With raycastTarget set it is what the input dispatcher hits. Main thread only.
class Graphic : public Component {
 public:
  /// Fill of images, colour of text (before tints), channels 0..1.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool IsRaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  /// A multiplier a selectable sets for its state (normal, pressed, disabled); white by default.
  Color Tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }
  /// color times tint.
  Color DrawColor() const;

  /// The element's RectTransform (null when it has none: nothing is drawn or hit).
  RectTransform* GetRectTransform() const;
  /// Whether a screen point hits this graphic (its rectangle; subclasses may narrow it).
  virtual bool HitTest(glm::vec2 screenPoint) const;
  /// Draws into the element's computed rectangle. Called by the canvas only.
  virtual void Draw(UiDrawContext& ctx) = 0;

  /// Reads color and raycastTarget. Subclasses call it from their ReadFields.
  void ReadFields(FieldReader& reader) override;

 protected:
  Graphic() = default;

 private:
  mutable Ref<RectTransform> rect_;  // found once; the lookup is per draw and per hit otherwise
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
