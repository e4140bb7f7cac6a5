// What the camera shows: the title's framing keeps the stage in the room the title leaves, and
// the scenery's drawing covers every view on every screen shape.
#include "game/stage/stage_views.h"

#include <gtest/gtest.h>

#include "game/stage/camera_manager.h"
#include "game/stage/stage_scenery.h"

namespace Vorn {
namespace {

// Checks framing and scenery geometry as plain calculations, with no stage loaded. The title tests
// frame a content box and project its corners back to pixels to see that they land in the free
// room. The scenery tests build pieces by hand, then compare the drawn boxes with the camera's
// views, the reach with a range of screen shapes, and a straight rope with the solid pieces. Half
// heights are in world units, and a view's half width is its half height times the aspect.
glm::vec2 ToScreen(glm::vec2 world, const TitleFrame& f, glm::vec2 screen) {
  return screen * 0.5f + (world - f.focus) * (screen.y / (2.0f * f.halfHeight));
}

TEST(TitleFramingTest, KeepsTheContentInTheFreeRoomWithoutZoomingIn) {
  const glm::vec2 screen(1334, 750);
  // The title's texts above y 554, its button below y 170.
  const WorldBox free{{8, 170}, {1326, 554}};
  struct Case {
    const char* what;
    WorldBox content;
    bool moves;
  };
  // At half height 12 a unit is 750 / 24 = 31.25 pixels. The ball's top at 6.5 lands at 375 + 203
  // = 578, above 554, and the pins at -7 land at 156, below 170. The last box is 17.2 units or 537
  // pixels tall, more than the 384 free, so it needs a half height of about 16.8, still under the
  // limit of 18.
  const Case cases[] = {
      {"already clear", {{-5, -3}, {5, 0}}, false},
      {"a ball under the title", {{-12, -4}, {14, 6.5f}}, true},
      {"pins under the button", {{-10, -7}, {10, -2}}, true},
      {"taller than the room", {{-19, -6.5f}, {17, 10.7f}}, true},
  };
  for (const Case& c : cases) {
    const TitleFrame f = TitleFraming(c.content, free, screen, {0, 0}, 12.0f, 18.0f);
    EXPECT_EQ(f.focus.x, 0.0f) << c.what << ": the camera moves up or down only";
    EXPECT_GE(f.halfHeight, 12.0f) << c.what << ": never zooms in";
    EXPECT_LE(f.halfHeight, 18.0f) << c.what;
    // The view counts as moved when either the zoom or the height of the focus differs from the
    // values passed in, so content that is already clear must leave both untouched.
    EXPECT_EQ(f.halfHeight != 12.0f || f.focus.y != 0.0f, c.moves) << c.what;
    const glm::vec2 lo = ToScreen(c.content.min, f, screen), hi = ToScreen(c.content.max, f, screen);
    EXPECT_GE(lo.y, free.min.y - 0.01f) << c.what;
    EXPECT_LE(hi.y, free.max.y + 0.01f) << c.what;
    EXPECT_GE(lo.x, free.min.x - 0.01f) << c.what;
    EXPECT_LE(hi.x, free.max.x + 0.01f) << c.what;
  }
}

TEST(TitleFramingTest, StopsAtTheLargestZoom) {
  // Content 80 units tall would need a half height of about 78 to fit into 384 pixels. The limit
  // wins, and the content is not expected to fit.
  const TitleFrame f = TitleFraming({{-5, -40}, {5, 40}}, {{0, 170}, {1334, 554}}, {1334, 750}, {0, 0}, 12.0f, 18.0f);
  EXPECT_FLOAT_EQ(f.halfHeight, 18.0f);
}

// The position is the centre of the box, not a corner.
StageScenery::Piece Box(StageScenery::Kind kind, glm::vec2 position, glm::vec2 size) {
  StageScenery::Piece p;
  p.kind = kind;
  p.position = position;
  p.size = size;
  return p;
}

TEST(SceneryViewsTest, GroundsReachPastEveryView) {
  using K = StageScenery::Kind;
  const float a = StageScenery::kDrawnApron;
  // The two grounds of most stages, a ledge out beyond the right one, and a wall.
  const std::vector<StageScenery::Piece> pieces{Box(K::Ground, {-19, -8}, {22, 10}), Box(K::Ground, {19, -8}, {22, 10}),
                                                Box(K::Ledge, {40, 0}, {4, 1}), Box(K::Wall, {0, 0}, {1, 4})};
  const std::vector<WorldBox> drawn = StageScenery::DrawnBoxes(pieces);
  ASSERT_EQ(drawn.size(), 4u);
  // The authored box spans x -30 to -8 and y -13 to -3. Only the outer side and the bottom move by
  // the apron; the top and the edge at the gap stay, or the drawing would no longer match the
  // ground walked on.
  EXPECT_EQ(drawn[0], (WorldBox{{-30 - a, -13 - a}, {-8, -3}})) << "the leftmost ground: out to the left and down";
  EXPECT_EQ(drawn[1], (WorldBox{{8, -13 - a}, {30 + a, -3}})) << "the rightmost ground: out to the right and down";
  // The ledge lies further right than any ground, which shows that the rightmost piece is picked
  // among the grounds alone.
  EXPECT_EQ(drawn[2], (WorldBox{{38, -0.5f}, {42, 0.5f}})) << "ledges are drawn as they are";
  EXPECT_EQ(drawn[3], (WorldBox{{-0.5f, -2}, {0.5f, 2}}));

  // Goals where the world used to end at the win zoom: at the side, low down, far out.
  for (glm::vec2 goal : {glm::vec2(18.5f, 1), glm::vec2(5, -5), glm::vec2(12.5f, -3)})
    EXPECT_TRUE(SceneryViewProblems(drawn, goal).empty()) << goal.x << ", " << goal.y;
  // The authored boxes alone show bare sky.
  std::vector<WorldBox> authored;
  for (const auto& p : pieces) authored.push_back({p.position - 0.5f * p.size, p.position + 0.5f * p.size});
  const std::vector<std::string> problems = SceneryViewProblems(authored, glm::vec2(18.5f, 1));
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems.front().find("the first view shows past the scenery"), std::string::npos) << problems.front();
  EXPECT_EQ(SceneryViewProblems({}, std::nullopt).size(), 1u) << "no scenery at all";
}

TEST(SceneryViewsTest, ReachCoversTheTallestAndTheWidestScreen) {
  const WorldBox r = StageViews::Reach({0, 0}, 10.0f);
  for (float aspect : {StageViews::kNarrowestAspect, 750.0f / 1334.0f, 1.0f, 4.0f / 3.0f, CameraManager::kReferenceAspect,
                       StageViews::kWidestAspect}) {
    // The fitted half height depends on the aspect, so both the height and the width of the view
    // must be checked for each shape.
    const float halfHeight = CameraManager::FittedOrthoSize(10.0f, aspect);
    EXPECT_LE(halfHeight, r.max.y + 1e-4f) << aspect;
    EXPECT_LE(halfHeight * aspect, r.max.x + 1e-4f) << aspect;
  }
}

TEST(SceneryDepthTest, MeasuresHowDeepAStraightRopeGoesIntoSolidScenery) {
  using K = StageScenery::Kind;
  // Stage014's wall between two grounds, and a slope.
  StageScenery::Piece slope;
  slope.kind = K::Slope;
  slope.position = {10, 0};
  // Relative to the position, so the corners are at (10, 0), (14, 0) and (10, 4) in the world.
  slope.points = {{0, 0}, {4, 0}, {0, 4}};
  const std::vector<StageScenery::Piece> pieces{Box(K::Ground, {-19, -8.5f}, {22, 9}), Box(K::Wall, {0, -6.75f}, {2, 12.5f}),
                                                Box(K::Ground, {19, -8.5f}, {22, 9}), slope};
  struct Case {
    const char* what;
    glm::vec2 a, b;
    // The accepted range of the depth; 0 and 0 ask for exactly none.
    float lo, hi;
  };
  // The wall is 2 wide, so no point in it is more than 1 from a side, which gives the upper bound
  // of 1.0. In the slope, the point (11, 1) is 1 from the base, 1 from the upright side and about
  // 1.41 from the slanted one, so the depth there is 1.
  const Case cases[] = {
      {"over the wall's top", {-8.45f, -4.08f}, {-0.7f, -0.1f}, 0.0f, 0.0f},
      {"down through the wall", {-0.7f, -0.1f}, {1.6f, -5.0f}, 0.6f, 1.0f},
      {"out of a pin set into the wall's top edge", {0.55f, -0.58f}, {8.3f, -3.6f}, 0.0f, 0.0f},
      {"along the ground's top from a pin 0.08 below it", {-20, -4.08f}, {-12, -3.6f}, 0.0f, 0.081f},
      // 1 above the slope's base, between its slanted and its upright side.
      {"through the slope", {9, 1}, {13, 1}, 1.0f - 1e-3f, 1.0f + 1e-3f},
      {"beside the slope", {9, 5}, {13, 5}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float run = StageScenery::DeepestInside(pieces, c.a, c.b, 0.6f);
    EXPECT_GE(run, c.lo) << c.what;
    EXPECT_LE(run, c.hi) << c.what;
  }
}

}  // namespace
}  // namespace Vorn
