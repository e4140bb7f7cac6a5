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

TEST(EditorViewTest, TickSpacingKeepsAReadableCount) {
  for (float h : {4.0f, 24.0f, 48.0f, 80.0f, 160.0f}) {
    const float s = TickSpacing(h);
    EXPECT_LE(h / s, 15.0f) << h;
    EXPECT_GE(h / s, 2.0f) << h;
  }
}

// The selection outline is the shape the click picks: the character centred on its start point,
// the goal's trigger area where its offset puts it.
TEST(EditorViewTest, OutlinesFollowThePickedShapes) {
  StageItem start;
  start.ref = {StageItemKind::StartPoint, "PlayerStartPoint"};
  start.position = {-11.0f, -2.0f};
  ItemOutline o = OutlineOf(start);
  ASSERT_EQ(o.points.size(), 4u);
  EXPECT_NEAR((o.points[0].y + o.points[2].y) * 0.5f, -2.0f, 1e-5f);
  StageItem goal;
  goal.ref = {StageItemKind::Goal, "Goal"};
  goal.position = {12.5f, -3.0f};
  goal.size = {2.2f, 3.0f};
  goal.offset = {-0.6f, 1.5f};
  o = OutlineOf(goal);
  ASSERT_EQ(o.points.size(), 4u);
  EXPECT_NEAR(o.points[0].x, 12.5f - 0.6f - 1.1f, 1e-5f);
  EXPECT_NEAR(o.points[2].y, -3.0f + 1.5f + 1.5f, 1e-5f);
}

}  // namespace
}  // namespace Vorn::editor_test
