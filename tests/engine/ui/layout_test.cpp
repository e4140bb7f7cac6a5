// Rect layout: anchors, pivot, nesting, scale, the canvas scaler, and point conversions.
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "ui_test_support.h"

namespace {

using engine::RectTransform;
using engine::UiRect;

void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3);
  EXPECT_NEAR(r.min.y, min.y, 1e-3);
  EXPECT_NEAR(r.max.x, max.x, 1e-3);
  EXPECT_NEAR(r.max.y, max.y, 1e-3);
}

class LayoutTest : public ui_test::UiTest {};

TEST_F(LayoutTest, PointAnchorsPivotAndPositionPlaceTheRectangle) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  // Pivot (0.5, 1) is the top edge: anchored at the top centre, 20 below it.
  RectTransform* title = Element("Title", canvas->GetTransform(), {0.5f, 1}, {0, -20}, {300, 80});
  title->SetPivot({0.5f, 1});
  RectTransform* corner = Element("Corner", canvas->GetTransform(), {1, 0}, {-10, 10}, {100, 50});
  corner->SetPivot({1, 0});
  engine::Canvas::LayoutAll();
  ExpectRect(title->ScreenRect(), {667 - 150, 750 - 20 - 80}, {667 + 150, 750 - 20});
  ExpectRect(corner->ScreenRect(), {1334 - 10 - 100, 10}, {1334 - 10, 60});
}

TEST_F(LayoutTest, StretchedAnchorsFollowTheParentAndNestingComposes) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* panel = Element("Panel", canvas->GetTransform(), {0, 0}, {0, 0}, {-40, -40});
  panel->SetAnchors({0, 0}, {1, 1});  // 20 in from every edge
  RectTransform* half = Element("Half", panel->GetTransform(), {0, 0}, {0, 0}, {0, 0});
  half->SetAnchors({0.5f, 0}, {1, 0.5f});
  engine::Canvas::LayoutAll();
  ExpectRect(panel->ScreenRect(), {20, 20}, {1314, 730});
  ExpectRect(half->ScreenRect(), {20 + 647, 20}, {1314, 20 + 355});
}

TEST_F(LayoutTest, LocalScaleScalesAboutThePivotAndReachesChildren) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* box = Element("Box", canvas->GetTransform(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  box->SetLocalScale({2, 2});
  RectTransform* child = Element("Child", box->GetTransform(), {0, 0}, {0, 0}, {10, 10});
  child->SetPivot({0, 0});
  engine::Canvas::LayoutAll();
  ExpectRect(box->ScreenRect(), {667 - 100, 375 - 100}, {667 + 100, 375 + 100});
  ExpectRect(child->ScreenRect(), {567, 275}, {587, 295});
}

struct ScalerCase {
  const char* name;
  int width, height;
  float match;
  float expectedScale;
};
void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.name; }

class ScalerSizes : public LayoutTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerSizes, ReferenceLayoutFitsTheWindow) {
  const ScalerCase& c = GetParam();
  engine::Screen::SetSizeForTesting(c.width, c.height);
  engine::Canvas* canvas = MakeCanvas("Canvas", 0, true);
  canvas->GetGameObject().GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(c.match);
  // A button in the reference layout's bottom-right corner stays in the window's corner.
  RectTransform* button = Element("Button", canvas->GetTransform(), {1, 0}, {-20, 20}, {200, 80});
  button->SetPivot({1, 0});
  engine::Canvas::LayoutAll();
  EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-3);
  const float s = c.expectedScale;
  ExpectRect(button->ScreenRect(), {c.width - 220 * s, 20 * s}, {c.width - 20 * s, 100 * s});
  EXPECT_NEAR(canvas->Size().x * s, c.width, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScalerSizes,
    ::testing::Values(ScalerCase{"reference", 1334, 750, 0.5f, 1.0f}, ScalerCase{"double", 2668, 1500, 0.5f, 2.0f},
                      ScalerCase{"wideMatchHeight", 2340, 1080, 1.0f, 1080.0f / 750.0f},
                      ScalerCase{"wideMatchWidth", 2340, 1080, 0.0f, 2340.0f / 1334.0f},
                      // Halfway in log space: the geometric mean of both fits.
                      ScalerCase{"wideBlend", 2340, 1080, 0.5f, std::sqrt((2340.0f / 1334) * (1080.0f / 750))},
                      ScalerCase{"small", 667, 375, 0.3f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ScreenPointToLocalPointIsRelativeToThePivot) {
  engine::Screen::SetSizeForTesting(2668, 1500);  // scale 2 under the scaler
  engine::Canvas* canvas = MakeCanvas("Canvas", 0, true);
  RectTransform* panel = Element("Panel", canvas->GetTransform(), {0, 0}, {100, 50}, {400, 200});
  panel->SetPivot({0, 0});
  engine::Canvas::LayoutAll();
  glm::vec2 local;
  ASSERT_TRUE(
      engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {200 + 60, 100 + 30}, nullptr, &local));
  EXPECT_NEAR(local.x, 30, 1e-3);
  EXPECT_NEAR(local.y, 15, 1e-3);
  // A child anchored at that pivot with this anchored position sits under the point.
  RectTransform* label = Element("Label", panel->GetTransform(), {0, 0}, local, {10, 10});
  engine::Canvas::LayoutAll();
  EXPECT_NEAR(label->ScreenRect().Center().x, 260, 1e-3);
  EXPECT_NEAR(label->ScreenRect().Center().y, 130, 1e-3);
}

TEST_F(LayoutTest, ALabelFollowsAWorldPointThroughTheCamera) {
  engine::GameObject* camObject = engine::GameObject::Create("Camera");
  camObject->GetTransform().SetPosition({2, 1, -10});
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(5);
  engine::Canvas* canvas = MakeCanvas("Canvas", 0, true);
  RectTransform* root = canvas->GetRectTransform();
  engine::Canvas::LayoutAll();
  // One unit above the camera's centre is 75 px above the screen centre (y up).
  glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(cam, {2, 2, 0});
  EXPECT_NEAR(screen.x, 667, 1e-3);
  EXPECT_NEAR(screen.y, 375 + 75, 1e-3);
  glm::vec2 local;
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screen, nullptr, &local));
  EXPECT_NEAR(local.x, 0, 1e-3);  // the root's pivot is the screen centre
  EXPECT_NEAR(local.y, 75, 1e-3);
  // Through the canvas's UI camera the same point maps the same way (it fills the view).
  ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screen, cam, &local));
  EXPECT_NEAR(local.y, 75, 1e-2);
}

TEST_F(LayoutTest, AVerticalLayoutGroupStacksFromTheTopAndFitsItsHeight) {
  engine::Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* list = Element("List", canvas->GetTransform(), {0.5f, 1}, {0, 0}, {300, 0});
  list->SetPivot({0.5f, 1});
  auto* group = list->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  group->SetSpacing(10);
  group->SetPadding({5, 5, 8, 8});
  group->SetFitHeight(true);
  RectTransform* a = Element("A", list->GetTransform(), {0, 0}, {0, 0}, {0, 40});
  RectTransform* hidden = Element("Hidden", list->GetTransform(), {0, 0}, {0, 0}, {0, 40});
  hidden->GetGameObject().SetActive(false);
  RectTransform* b = Element("B", list->GetTransform(), {0, 0}, {0, 0}, {0, 60});
  engine::Canvas::LayoutAll();
  EXPECT_NEAR(list->ScreenRect().Height(), 8 + 40 + 10 + 60 + 8, 1e-3);
  ExpectRect(a->ScreenRect(), {667 - 145, 750 - 8 - 40}, {667 + 145, 750 - 8});
  ExpectRect(b->ScreenRect(), {667 - 145, 750 - 8 - 40 - 10 - 60}, {667 + 145, 750 - 58});
}

}  // namespace
