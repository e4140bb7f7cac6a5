// Picking by point: the item drawn on top wins; slope points and edges are found by distance.
#include "game/editor/stage_picking.h"

#include <gtest/gtest.h>

#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

TEST(StagePicking, TheItemOnTopIsPicked) {
  std::string error;
  auto d = StageDocument::Load(editor_test::RepoContent(), "Stage004", &error);
  ASSERT_TRUE(d) << error;
  struct Case {
    glm::vec2 at;
    std::optional<StageItemRef> want;
  };
  const Case cases[] = {
      {{-8.45f, -3.08f}, StageItemRef{StageItemKind::Pin, "Pin1"}},  // a pin on the ground's edge: the pin
      {{-8.45f + 0.55f, -3.08f}, StageItemRef{StageItemKind::Pin, "Pin1"}},
      {{-4.0f, 5.6f}, StageItemRef{StageItemKind::IronBall, "IronBall"}},
      {{-11.0f, -1.3f}, StageItemRef{StageItemKind::StartPoint, "PlayerStartPoint"}},
      {{12.0f, -2.0f}, StageItemRef{StageItemKind::Goal, "Goal"}},
      {{-19.0f, -10.0f}, StageItemRef{StageItemKind::Scenery, "LeftGround"}},
      {{0.0f, 10.0f}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickItem(*d, c.at), c.want) << c.at.x << ", " << c.at.y;
  }
  EXPECT_EQ(PickItem(*d, {-8.45f - 0.7f, -3.08f}), (StageItemRef{StageItemKind::Scenery, "LeftGround"}));
  EXPECT_EQ(PickItem(*d, {-8.45f - 0.7f, -3.08f}, 0.2f), (StageItemRef{StageItemKind::Pin, "Pin1"}));
}

TEST(StagePicking, SlopePointsAndEdges) {
  StageDocument d = StageDocument::New("S", 1);
  const auto ref = d.AddScenery(SceneryShape::Slope, {10, 5});  // (-2, -1), (2, -1), (2, 1) around it
  const StageItem slope = *d.Item(*ref);
  EXPECT_EQ(PickItem(d, {11.5f, 4.5f}), ref);
  EXPECT_NE(PickItem(d, {8.5f, 5.5f}), ref);  // beside the slanted edge, outside
  EXPECT_EQ(PickSlopePoint(slope, {12.1f, 6.1f}, 0.3f), 2u);
  EXPECT_EQ(PickSlopePoint(slope, {11.0f, 6.0f}, 0.3f), std::nullopt);
  EXPECT_EQ(PickSlopeEdge(slope, {10.0f, 4.05f}, 0.1f), 1u);  // the bottom edge: insert at 1
  EXPECT_EQ(PickSlopeEdge(slope, {12.05f, 5.0f}, 0.1f), 2u);
  EXPECT_EQ(PickSlopeEdge(slope, {10.0f, 5.6f}, 0.1f), std::nullopt);
  const StageItem pin = *d.Item(*d.AddPin({0, 0}));
  EXPECT_EQ(PickSlopePoint(pin, {0, 0}, 1.0f), std::nullopt);
}

TEST(StagePicking, SnapToGrid) {
  EXPECT_EQ(SnapToGrid({1.26f, -0.74f}, 0.5f), glm::vec2(1.5f, -0.5f));
  EXPECT_EQ(SnapToGrid({1.26f, -0.74f}, 0.0f), glm::vec2(1.26f, -0.74f));
}

// Pins land where the stages' authoring rule puts them beside a box's top corner, so a pin
// dragged a little keeps its offsets; the 0.5 grid used to move -8.45 to -8.5.
TEST(StagePicking, PinsSnapToTheAuthoringPlacesBesideBoxCorners) {
  std::string error;
  auto d = StageDocument::Load(editor_test::RepoContent(), "Stage004", &error);
  ASSERT_TRUE(d) << error;
  // LeftGround's top corners are (-30, -3) and (-8, -3).
  struct Case {
    glm::vec2 at;
    std::optional<glm::vec2> want;
  };
  const Case cases[] = {
      {{-8.2f, -3.3f}, glm::vec2(-8.45f, -3.08f)},    // near pin, inside the right edge
      {{-8.2f, -2.5f}, glm::vec2(-8.3f, -2.6f)},      // far pin, above it
      {{-29.3f, -3.2f}, glm::vec2(-29.55f, -3.08f)},  // the left edge's inside is to its right
      {{-15.0f, -3.0f}, std::nullopt},                // the middle of the top: no corner near
      {{0.0f, 10.0f}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = SnapPinToLedge(*d, c.at);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.at.x << ", " << c.at.y;
    if (got) {
      EXPECT_NEAR(got->x, c.want->x, 1e-4f) << c.at.x;
      EXPECT_NEAR(got->y, c.want->y, 1e-4f) << c.at.y;
    }
  }
  // Every pin of the repository's stages that sits on such a place comes back to it exactly.
  for (const std::string& name : editor_test::RepoStageNames()) {
    auto stage = StageDocument::Load(editor_test::RepoContent(), name, &error);
    ASSERT_TRUE(stage) << name << ": " << error;
    for (const StageItem& pin : stage->ItemsOf(StageItemKind::Pin)) {
      if (!SnapPinToLedge(*stage, pin.position, 1e-3f)) continue;
      EXPECT_EQ(SnapPinToLedge(*stage, pin.position + glm::vec2(0.2f, -0.15f)), std::optional<glm::vec2>(pin.position))
          << name << " " << pin.ref.name;
    }
  }
}

TEST(StagePicking, BoxHandlesResizeFromTheOppositeSide) {
  StageDocument d = StageDocument::New("S", 1);
  const auto ref = d.AddScenery(SceneryShape::Ledge, {0, 0});
  ASSERT_TRUE(ref);
  ASSERT_TRUE(d.SetSize(*ref, {4, 2}));
  const StageItem box = *d.Item(*ref);
  EXPECT_EQ(PickBoxHandle(box, {2.1f, 1.05f}, 0.3f), (BoxHandle{1, 1}));
  EXPECT_EQ(PickBoxHandle(box, {0.0f, 1.1f}, 0.3f), (BoxHandle{0, 1}));
  EXPECT_EQ(PickBoxHandle(box, {0.0f, 0.0f}, 0.3f), std::nullopt);
  struct Case {
    BoxHandle handle;
    glm::vec2 to;
    BoxShape want;
  };
  const Case cases[] = {
      {{1, 1}, {3, 2}, {{0.5f, 0.5f}, {5, 3}}},      // the bottom-left corner stays
      {{-1, 0}, {-4, 9}, {{-1, 0}, {6, 2}}},         // an edge handle leaves the height
      {{0, -1}, {0, 5}, {{0, 0.875f}, {4, 0.25f}}},  // dragged past the top: stops at the least size
  };
  for (const Case& c : cases) EXPECT_EQ(ResizeBox(box, c.handle, c.to), c.want) << c.handle.x << c.handle.y;
  const auto slope = d.AddScenery(SceneryShape::Slope, {10, 0});
  EXPECT_EQ(PickBoxHandle(*d.Item(*slope), {12, 1}, 1.0f), std::nullopt);
}

}  // namespace
}  // namespace Vorn
