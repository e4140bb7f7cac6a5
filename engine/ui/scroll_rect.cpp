// ScrollRect: offset bookkeeping through the content's anchored position.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* ScrollRect::content() const { return content_.Get(); }
void ScrollRect::SetContent(RectTransform* r) { content_ = r ? r->ref<RectTransform>() : Ref<RectTransform>(); }

RectTransform* ScrollRect::viewportRect() const {
  if (RectTransform* v = viewport_.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}
void ScrollRect::SetViewport(RectTransform* r) { viewport_ = r ? r->ref<RectTransform>() : Ref<RectTransform>(); }

float ScrollRect::scrollOffset() const {
  RectTransform* c = content();
  return c ? c->anchoredPosition().y : 0.0f;
}

float ScrollRect::maxScrollOffset() const {
  RectTransform* c = content();
  RectTransform* v = viewportRect();
  if (!c || !v) return 0;
  // Compare in screen points so scales between them do not matter, then back to content units.
  float over = c->screenRect().height() - v->screenRect().height();
  RectTransform* parent = c->parentRect();
  float unit = parent ? parent->screenScale().y : 1.0f;
  return unit > 0 ? std::max(0.0f, over / unit) : 0.0f;
}

void ScrollRect::SetScrollOffset(float offset) {
  RectTransform* c = content();
  if (!c) return;
  if (!std::isfinite(offset)) offset = 0;
  c->SetAnchoredPosition({c->anchoredPosition().x, std::clamp(offset, 0.0f, maxScrollOffset())});
}

float ScrollRect::verticalNormalizedPosition() const {
  float m = maxScrollOffset();
  return m > 0 ? 1.0f - scrollOffset() / m : 1.0f;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* c = content();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  float unit = parent ? parent->screenScale().y : 1.0f;
  // Content follows the finger: a drag upwards shows what lies below.
  if (unit > 0) SetScrollOffset(scrollOffset() + e.delta.y / unit);
}

void ScrollRect::OnScroll(const PointerEvent& e) { SetScrollOffset(scrollOffset() - e.scrollDelta * sensitivity_); }

void ScrollRect::ReadFields(FieldReader& reader) {
  if (auto* c = reader.Ref<RectTransform>("content")) content_ = c->ref<RectTransform>();
  if (auto* v = reader.Ref<RectTransform>("viewport")) viewport_ = v->ref<RectTransform>();
  vertical_ = reader.Bool("vertical", vertical_);
  sensitivity_ = ui_fields::MinFloat(reader, "scrollSensitivity", sensitivity_, 0);
}

}  // namespace engine
