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

}  // namespace
}  // namespace Vorn
