// The editor view's arithmetic: fitting, zooming about the pointer, ticks, and what a click picks.
#include "game/editor/editor_view.h"

#include <gtest/gtest.h>

namespace Vorn::editor_test {
namespace {

TEST(EditorViewTest, FitShowsTheRectangleCentredInTheFreeArea) {
  const glm::vec2 screen(1334.0f, 750.0f);
  const EditorView v = EditorView::Fit({-10.0f, -5.0f}, {10.0f, 5.0f}, {300.0f, 0.0f}, {1034.0f, 750.0f}, screen);
  // 734 px for 20 units wide (36.7 px a unit) is the tighter side.
  EXPECT_NEAR(v.halfHeight, 750.0f / (2.0f * 36.7f), 1e-3f);
  // The free area's centre (667 px) is the screen's: the rectangle's centre is the view's.
  EXPECT_NEAR(v.center.x, 0.0f, 1e-4f);
  const EditorView shifted = EditorView::Fit({-10.0f, -5.0f}, {10.0f, 5.0f}, {400.0f, 0.0f}, {1134.0f, 750.0f}, screen);
  // A free area 100 px right of centre puts the view's centre left of the rectangle's.
  EXPECT_NEAR(shifted.center.x, -100.0f / 36.7f, 1e-3f);
}

TEST(EditorViewTest, ZoomKeepsTheAnchorInPlaceAndStaysInItsLimits) {
  EditorView v;
  v.center = {0.0f, 0.0f};
  v.halfHeight = 12.0f;
  const glm::vec2 anchor(6.0f, -3.0f);
  // The anchor's offset from the centre in units of the half-height is what keeps its screen spot.
  const glm::vec2 before = (anchor - v.center) / v.halfHeight;
  v.ZoomAt(anchor, 2.0f);
  EXPECT_LT(v.halfHeight, 12.0f);
  const glm::vec2 after = (anchor - v.center) / v.halfHeight;
  EXPECT_NEAR(after.x, before.x, 1e-5f);
  EXPECT_NEAR(after.y, before.y, 1e-5f);
  v.ZoomAt(anchor, 100.0f);
  EXPECT_FLOAT_EQ(v.halfHeight, EditorView::kMinHalfHeight);
  v.ZoomAt(anchor, -100.0f);
  EXPECT_FLOAT_EQ(v.halfHeight, EditorView::kMaxHalfHeight);
}

TEST(EditorViewTest, SnapRoundsEachAxisAndAZeroStepLeavesThePoint) {
  EXPECT_EQ(SnapToGrid({1.26f, -2.74f}, 0.5f), glm::vec2(1.5f, -2.5f));
  EXPECT_EQ(SnapToGrid({1.26f, -2.74f}, 0.0f), glm::vec2(1.26f, -2.74f));
}

TEST(EditorViewTest, TickSpacingKeepsAReadableCount) {
  for (float h : {4.0f, 24.0f, 48.0f, 80.0f, 160.0f}) {
    const float s = TickSpacing(h);
    EXPECT_LE(h / s, 15.0f) << h;
    EXPECT_GE(h / s, 2.0f) << h;
  }
}

StageItem Pin(const std::string& name, glm::vec2 p) {
  StageItem i;
  i.ref = {StageItemKind::Pin, name};
  i.position = p;
  i.radius = 0.6f;
  return i;
}

StageItem Ledge(const std::string& name, glm::vec2 p, glm::vec2 size) {
  StageItem i;
  i.ref = {StageItemKind::Scenery, name};
  i.shape = SceneryShape::Ledge;
  i.position = p;
  i.size = size;
  return i;
}

TEST(EditorViewTest, PickPrefersWhatIsDrawnInFront) {
  const std::vector<StageItem> items = {Ledge("Ground", {0.0f, -3.0f}, {10.0f, 2.0f}), Pin("Pin1", {1.0f, -2.0f}),
                                        Pin("Pin2", {1.3f, -2.0f})};
  struct Case {
    glm::vec2 at;
    std::optional<std::string> want;
  };
  for (const Case& c : std::vector<Case>{
           {{1.3f, -2.0f}, "Pin2"},     // two pins overlap: the later one is drawn over
           {{0.3f, -2.0f}, "Pin1"},     // only the first pin
           {{-3.0f, -3.5f}, "Ground"},  // inside the ledge, away from pins
           {{-3.0f, 3.0f}, std::nullopt},
       }) {
    auto got = PickItem(items, c.at);
    EXPECT_EQ(got ? std::optional<std::string>(got->name) : std::nullopt, c.want) << c.at.x << "," << c.at.y;
  }
}

TEST(EditorViewTest, PickSlopePointFindsTheNearestHandleInReach) {
  StageItem slope;
  slope.ref = {StageItemKind::Scenery, "Slope1"};
  slope.shape = SceneryShape::Slope;
  slope.position = {2.0f, 0.0f};
  slope.points = {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 2.0f}};
  EXPECT_EQ(PickSlopePoint(slope, {6.1f, 1.9f}, 0.3f), std::optional<size_t>(2));
  EXPECT_EQ(PickSlopePoint(slope, {4.0f, 1.0f}, 0.3f), std::nullopt);
  EXPECT_EQ(PickSlopePoint(Pin("Pin1", {2.0f, 0.0f}), {2.0f, 0.0f}, 0.3f), std::nullopt);
}

}  // namespace
}  // namespace Vorn::editor_test
