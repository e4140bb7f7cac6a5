// VerticalLayoutGroup: top-down placement.
#include "engine/ui/vertical_layout_group.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void VerticalLayoutGroup::Arrange() {
  float y = padding_.z;  // distance from the top edge
  bool first = true;
  for (Transform* child : GetTransform().Children()) {
    if (!child->GetGameObject().IsActiveSelf()) continue;
    auto* rt = child->GetGameObject().GetComponent<RectTransform>();
    if (!rt) continue;
    if (!first) y += spacing_;
    first = false;
    const float h = rt->SizeDelta().y;
    if (controlWidth_) {
      rt->SetAnchors({0, 1}, {1, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetSizeDelta({-(padding_.x + padding_.y), h});
      rt->SetAnchoredPosition({(padding_.x - padding_.y) * 0.5f, -y});
    } else {
      rt->SetAnchors({0.5f, 1}, {0.5f, 1});
      rt->SetPivot({0.5f, 1});
      rt->SetAnchoredPosition({(padding_.x - padding_.y) * 0.5f, -y});
    }
    y += h;
  }
  if (fitHeight_) {
    auto* self = GetGameObject().GetComponent<RectTransform>();
    if (self) self->SetSizeDelta({self->SizeDelta().x, y + padding_.w});
  }
}

void VerticalLayoutGroup::ReadFields(FieldReader& reader) {
  spacing_ = ui_fields::MinFloat(reader, "spacing", spacing_, 0);
  if (reader.Has("padding")) {
    std::vector<float> p = reader.FloatList("padding");
    if (p.size() != 4 || p[0] < 0 || p[1] < 0 || p[2] < 0 || p[3] < 0)
      reader.Fail("padding", "expected [left, right, top, bottom], none negative");
    else
      padding_ = {p[0], p[1], p[2], p[3]};
  }
  controlWidth_ = reader.Bool("childControlWidth", controlWidth_);
  fitHeight_ = reader.Bool("fitHeight", fitHeight_);
}

}  // namespace engine
