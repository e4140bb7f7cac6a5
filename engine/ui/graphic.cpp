// Graphic base: colour times tint, hit test on the computed rectangle, shared fields.
#include "engine/ui/graphic.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Color Graphic::DrawColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::GetRectTransform() const {
  if (RectTransform* r = rect_.Get()) return r;
  RectTransform* r = GetGameObject().GetComponent<RectTransform>();
  if (r) rect_ = r->GetRef<RectTransform>();
  return r;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
  RectTransform* rt = GetRectTransform();
  return rt && rt->ScreenRect().Contains(screenPoint);
}

void Graphic::ReadFields(FieldReader& reader) {
  color_ = reader.Color("color", color_);
  raycastTarget_ = reader.Bool("raycastTarget", raycastTarget_);
}

}  // namespace engine
