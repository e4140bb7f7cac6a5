// The UI property table: each entry sets one number on the component that holds it.
#include "engine/ui/ui_animatable.h"

#include <algorithm>

#include "engine/anim/anim_property.h"
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

template <int Channel>
bool SetColorChannel(GameObject& go, float v) {
  Graphic* g = go.GetComponent<Graphic>();
  if (!g) return false;
  Color c = g->GetColor();
  float* channels[] = {&c.r, &c.g, &c.b, &c.a};
  *channels[Channel] = std::clamp(v, 0.0f, 1.0f);
  g->SetColor(c);
  return true;
}

bool SetFill(GameObject& go, float v) {
  UiImage* i = go.GetComponent<UiImage>();
  if (!i) return false;
  i->SetFillAmount(v);
  return true;
}

template <int Axis>
bool SetAnchored(GameObject& go, float v) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return false;
  glm::vec2 p = rt->AnchoredPosition();
  p[Axis] = v;
  rt->SetAnchoredPosition(p);
  return true;
}

template <int Axis>  // -1: both
bool SetScale(GameObject& go, float v) {
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return false;
  glm::vec2 s = rt->LocalScale();
  if (Axis < 0)
    s = glm::vec2(v);
  else
    s[Axis] = v;
  rt->SetLocalScale(s);
  return true;
}

constexpr UiAnimatableProperty kProperties[] = {
    {"uiColorR", SetColorChannel<0>},
    {"uiColorG", SetColorChannel<1>},
    {"uiColorB", SetColorChannel<2>},
    {"uiColorA", SetColorChannel<3>},
    {"fillAmount", SetFill},
    {"anchoredPositionX", SetAnchored<0>},
    {"anchoredPositionY", SetAnchored<1>},
    {"uiScale", SetScale<-1>},
    {"uiScaleX", SetScale<0>},
    {"uiScaleY", SetScale<1>},
};

}  // namespace

std::span<const UiAnimatableProperty> UiAnimatableProperties() { return kProperties; }

void RegisterUiAnimatableProperties() {
  for (const UiAnimatableProperty& p : kProperties) {
    auto apply = p.Apply;
    AnimProperties::Register(p.name, AnimValueKind::Number,
                             [apply](GameObject& go, const AnimKey& key) { return apply(go, key.value.x); });
  }
}

}  // namespace engine
