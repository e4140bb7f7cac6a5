// A vertical scroll view: its content moves under a clipping viewport by drag or wheel.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class RectTransform;

/// Scrolls `content` (a RectTransform anchored to the top of the viewport, usually with a
/// VerticalLayoutGroup that fits its height) up and down inside `viewport` (this object's
/// RectTransform unless set). Dragging moves it with the finger; the wheel moves it
/// scrollSensitivity canvas units per step. It stays within its bounds: the top of the content
/// never leaves the viewport's top, nor its bottom the viewport's bottom (a short content stays at
/// the top). Children are drawn and hit only inside the viewport. Main thread only.
class ScrollRect final : public Component, public PointerHandler {
 public:
  std::string TypeName() const override { return "ScrollRect"; }

  RectTransform* Content() const;
  void SetContent(RectTransform* r);
  RectTransform* ViewportRect() const;
  void SetViewport(RectTransform* r);
  bool IsVertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  float ScrollSensitivity() const { return sensitivity_; }
  void SetScrollSensitivity(float s) { sensitivity_ = s; }

  /// How far the content is scrolled down from the top, canvas units (0 = top).
  float ScrollOffset() const;
  /// The largest offset (content height less viewport height, at least 0).
  float MaxScrollOffset() const;
  void SetScrollOffset(float offset);
  /// 1 at the top, 0 at the bottom (as lists are read).
  float VerticalNormalizedPosition() const;

  bool WantsDrag() const override { return vertical_ && IsActiveAndEnabled(); }
  void OnDrag(const PointerEvent& e) override;
  bool WantsScroll() const override { return vertical_ && IsActiveAndEnabled(); }
  void OnScroll(const PointerEvent& e) override;
  void ReadFields(FieldReader& reader) override;

 private:
  Ref<RectTransform> content_, viewport_;
  bool vertical_ = true;
  float sensitivity_ = 40.0f;
};

}  // namespace engine
