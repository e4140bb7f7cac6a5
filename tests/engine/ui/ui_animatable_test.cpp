// Each animatable UI property sets its value on the right component, and refuses objects without it.
#include "engine/ui/ui_animatable.h"

#include "engine/anim/anim_property.h"
#include "engine/anim/animation.h"
#include "engine/ui/ui_components.h"

#include <string>

#include "ui_test_support.h"

namespace {

class UiAnimatableTest : public ui_test::UiTest {
 protected:
  static const engine::UiAnimatableProperty& Find(const std::string& name) {
    for (auto& p : engine::UiAnimatableProperties())
      if (name == p.name) return p;
    throw std::runtime_error("no property " + name);
  }
};

TEST_F(UiAnimatableTest, SetsColourFillPositionAndScale) {
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::UiImage* image = Box("Gauge", c->GetTransform(), {10, 20}, {100, 30});
  engine::GameObject& go = image->GetGameObject();
  EXPECT_TRUE(Find("uiColorA").Apply(go, 0.25f));
  EXPECT_TRUE(Find("uiColorG").Apply(go, 2.0f));  // clamped
  EXPECT_TRUE(Find("fillAmount").Apply(go, 0.4f));
  EXPECT_TRUE(Find("anchoredPositionY").Apply(go, 75));
  EXPECT_TRUE(Find("uiScale").Apply(go, 1.5f));
  EXPECT_TRUE(Find("uiScaleY").Apply(go, 0.5f));
  EXPECT_FLOAT_EQ(image->GetColor().a, 0.25f);
  EXPECT_FLOAT_EQ(image->GetColor().g, 1.0f);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
  auto* rt = go.GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->AnchoredPosition(), glm::vec2(10, 75));
  EXPECT_EQ(rt->LocalScale(), glm::vec2(1.5f, 0.5f));

  engine::GameObject* bare = engine::GameObject::Create("Bare");
  for (auto& p : engine::UiAnimatableProperties()) EXPECT_FALSE(p.Apply(*bare, 1)) << p.name;
}

// The animator finds the UI values by name, and its own "scale" is not replaced by them.
TEST_F(UiAnimatableTest, RegisteredWithTheAnimatorByName) {
  engine::RegisterUiComponents();
  const engine::AnimPropertyInfo* fill = engine::AnimProperties::Find("fillAmount");
  ASSERT_NE(fill, nullptr);
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::UiImage* image = Box("Gauge", c->GetTransform(), {0, 0}, {100, 30});
  engine::AnimKey key;
  key.value.x = 0.3f;
  EXPECT_TRUE(fill->apply(image->GetGameObject(), key));
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
  const engine::AnimPropertyInfo* scale = engine::AnimProperties::Find("scale");
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->kind, engine::AnimValueKind::Scale);
}

}  // namespace
