// Slider: value clamping, finger position to value, and the fill and handle placement.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
  if (min > max) std::swap(min, max);
  min_ = min, max_ = max;
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  SetValue(value_);
}

float Slider::Clamp(float v) const {
  if (!std::isfinite(v)) v = min_;
  v = std::clamp(v, min_, max_);
  return whole_ ? std::round(v) : v;
}

void Slider::SetValue(float v, bool notify) {
  v = Clamp(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) changed_.OnNext(v);
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetFillRect(RectTransform* r) {
  fill_ = r ? r->GetRef<RectTransform>() : Ref<RectTransform>();
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handle_ = r ? r->GetRef<RectTransform>() : Ref<RectTransform>();
  UpdateVisuals();
}

void Slider::SetFromScreen(float x) {
  auto* rt = GetGameObject().GetComponent<RectTransform>();
  if (!rt || rt->ScreenRect().Width() <= 0) return;
  const UiRect& r = rt->ScreenRect();
  SetValue(min_ + (max_ - min_) * std::clamp((x - r.min.x) / r.Width(), 0.0f, 1.0f));
}

void Slider::OnDrag(const PointerEvent& e) {
  if (IsInteractable()) SetFromScreen(e.position.x);
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* f = fill_.Get()) f->SetAnchors({0, f->AnchorMin().y}, {t, f->AnchorMax().y});
  if (RectTransform* h = handle_.Get()) h->SetAnchors({t, h->AnchorMin().y}, {t, h->AnchorMax().y});
}

void Slider::OnDestroy() {
  Selectable::OnDestroy();
  changed_.OnCompleted();
}

void Slider::ReadFields(FieldReader& reader) {
  Selectable::ReadFields(reader);
  float min = reader.Float("minValue", min_), max = reader.Float("maxValue", max_);
  if (!std::isfinite(min) || !std::isfinite(max) || min > max) {
    reader.Fail("maxValue", "must be finite and not below minValue");
  } else {
    min_ = min, max_ = max;
  }
  whole_ = reader.Bool("wholeNumbers", whole_);
  if (reader.Has("value")) {
    float v = reader.Float("value", value_);
    if (!(v >= min_ && v <= max_))
      reader.Fail("value", "must be within minValue..maxValue");
    else
      value_ = whole_ ? std::round(v) : v;
  }
  if (auto* f = reader.Ref<RectTransform>("fillRect")) fill_ = f->GetRef<RectTransform>();
  if (auto* h = reader.Ref<RectTransform>("handleRect")) handle_ = h->GetRef<RectTransform>();
}

}  // namespace engine
