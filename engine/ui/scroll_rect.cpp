// ScrollRect: offset bookkeeping through the content's anchored position.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* ScrollRect::Content() const { return content_.Get(); }
void ScrollRect::SetContent(RectTransform* r) { content_ = r ? r->GetRef<RectTransform>() : Ref<RectTransform>(); }

RectTransform* ScrollRect::ViewportRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return GetGameObject().GetComponent<RectTransform>();
}
void ScrollRect::SetViewport(RectTransform* r) { viewport_ = r ? r->GetRef<RectTransform>() : Ref<RectTransform>(); }

float ScrollRect::ScrollOffset() const {
  RectTransform* c = Content();
  return c ? c->AnchoredPosition().y : 0.0f;
}

float ScrollRect::MaxScrollOffset() const {
  RectTransform* c = Content();
  RectTransform* v = ViewportRect();
  if (!c || !v) return 0;
  // Compare in screen points so scales between them do not matter, then back to content units.
  float over = c->ScreenRect().Height() - v->ScreenRect().Height();
  RectTransform* parent = c->ParentRect();
  float unit = parent ? parent->ScreenScale().y : 1.0f;
  return unit > 0 ? std::max(0.0f, over / unit) : 0.0f;
}

void ScrollRect::SetScrollOffset(float offset) {
  RectTransform* c = Content();
  if (!c) return;
  if (!std::isfinite(offset)) offset = 0;
  c->SetAnchoredPosition({c->AnchoredPosition().x, std::clamp(offset, 0.0f, MaxScrollOffset())});
}

float ScrollRect::VerticalNormalizedPosition() const {
  float m = MaxScrollOffset();
  return m > 0 ? 1.0f - ScrollOffset() / m : 1.0f;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* c = Content();
  RectTransform* parent = c ? c->ParentRect() : nullptr;
  float unit = parent ? parent->ScreenScale().y : 1.0f;
  // Content follows the finger: a drag upwards shows what lies below.
  if (unit > 0) SetScrollOffset(ScrollOffset() + e.delta.y / unit);
}

void ScrollRect::OnScroll(const PointerEvent& e) { SetScrollOffset(ScrollOffset() - e.scrollDelta * sensitivity_); }

void ScrollRect::ReadFields(FieldReader& reader) {
  if (auto* c = reader.Ref<RectTransform>("content")) content_ = c->GetRef<RectTransform>();
  if (auto* v = reader.Ref<RectTransform>("viewport")) viewport_ = v->GetRef<RectTransform>();
  vertical_ = reader.Bool("vertical", vertical_);
  sensitivity_ = ui_fields::MinFloat(reader, "scrollSensitivity", sensitivity_, 0);
}

}  // namespace engine
