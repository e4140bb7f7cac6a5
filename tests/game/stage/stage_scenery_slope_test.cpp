// Sloped scenery: the character walks up and down it; a bad polygon is one error line and the
// piece is left out while the stage loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/find.h"
#include "engine/physics/polygon_collider.h"
#include "engine/rope/rope.h"
#include "game/model/main_game_model.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_scenery.h"
#include "tests/game/stage/stage_env.h"

namespace Vorn::stage_test {
namespace {

// The ground's top is y = -3; a ramp rises 2 over 4 units to a ledge at -1 and one falls back.
std::string SlopeStage(const std::string& extraPieces = "") {
  std::string s = StageJson("SlopeStage", "", 20, 9);
  const std::string ground = R"({"kind": "ground", "position": [0, -8], "size": [60, 10]})";
  s.replace(s.find(ground), ground.size(),
            ground + R"(, {"name": "Up", "kind": "slope", "position": [-5, -3], "points": [[0, 0], [4, 0], [4, 2]]},
      {"name": "Top", "kind": "ledge", "position": [1, -2], "size": [4, 2]},
      {"name": "Down", "kind": "slope", "position": [3, -3], "points": [[0, 0], [0, 2], [4, 0]]})" +
                extraPieces);
  return s;
}

TEST(StageScenerySlope, TheCharacterWalksUpAndDownASlope) {
  StageEnv env;
  env.AddStage("SlopeStage", SlopeStage());
  env.SetMaster(R"({"stageNo": 1, "resourceName": "SlopeStage", "comment": "", "isRandom": false})");
  auto& h = env.Boot();
  StageManager* m = env.Open("SlopeStage");
  ASSERT_NE(m, nullptr);
  const auto* scenery = m->stageController()->GetGameObject().GetComponent<StageScenery>();
  ASSERT_NE(scenery, nullptr);
  ASSERT_EQ(scenery->pieces().size(), 4u);
  EXPECT_EQ(scenery->pieces()[1].kind, StageScenery::Kind::Slope);
  StageEnv::Lab()->PressStart();
  PlayerController* p = m->playerController();
  ASSERT_NE(p, nullptr);
  const float startY = p->GetTransform().Position().y;
  float highest = startY;
  float yOnTop = 0.0f;
  // On the ledge the feet are 2 above the ground.
  ASSERT_TRUE(h.StepUntil(
      [&] {
        highest = std::max(highest, p->GetTransform().Position().y);
        return p->GetTransform().Position().x > 0.5f;
      },
      900))
      << "stuck at x " << p->GetTransform().Position().x;
  yOnTop = p->GetTransform().Position().y;
  EXPECT_NEAR(yOnTop - startY, 2.0f, 0.35f);
  ASSERT_TRUE(h.StepUntil([&] { return StageEnv::Lab()->result() != 0; }, 900));
  EXPECT_EQ(StageEnv::Lab()->result(), 1) << "did not come down to the goal";
  EXPECT_NEAR(p->GetTransform().Position().y, startY, 0.35f);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST(StageScenerySlope, ABadPolygonIsOneErrorAndThePieceIsLeftOut) {
  struct Bad {
    const char* name;
    const char* points;
    const char* why;
  };
  const Bad cases[] = {
      {"two points", "[[0, 0], [1, 0]]", "3 to 8"},
      {"nine points", "[[0,0],[1,0],[2,0.1],[3,0.3],[4,0.6],[5,1],[5,2],[4,3],[0,3]]", "3 to 8"},
      {"not convex", "[[0, 0], [4, 0], [2, 1], [4, 2], [0, 2]]", "convex"},
      {"no area", "[[0, 0], [1, 1], [2, 2]]", "no area"},
      {"not points", "[[0, 0], [1], [2, 2]]", "points"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    StageEnv env;
    env.AddStage("SlopeStage",
                 SlopeStage(std::string(R"(, {"name": "Bad", "kind": "slope", "points": )") + b.points + "}"));
    env.SetMaster(R"({"stageNo": 1, "resourceName": "SlopeStage", "comment": "", "isRandom": false})");
    auto& h = env.Boot();
    StageManager* m = env.Open("SlopeStage");
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->stageController(), nullptr) << "the stage was skipped, not the piece";
    EXPECT_EQ(h.log().CountErrors(), 1);
    std::string line;
    for (const auto& l : h.log().lines())
      if (l.level >= engine::LogLevel::Error) line = l.text;
    EXPECT_NE(line.find("pieces[4]"), std::string::npos) << line;
    EXPECT_NE(line.find("'points'"), std::string::npos) << line;
    EXPECT_NE(line.find(b.why), std::string::npos) << line;
    EXPECT_NE(line.find("(piece skipped)"), std::string::npos) << line;
    const auto* scenery = m->stageController()->GetGameObject().GetComponent<StageScenery>();
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->pieces().size(), 4u);
  }
}

// A slope written clockwise is turned counter-clockwise, the collider takes it.
TEST(StageScenerySlope, ClockwisePointsAreTurned) {
  StageEnv env;
  env.AddStage("SlopeStage", SlopeStage());
  env.SetMaster(R"({"stageNo": 1, "resourceName": "SlopeStage", "comment": "", "isRandom": false})");
  env.Boot();
  StageManager* m = env.Open("SlopeStage");
  ASSERT_NE(m, nullptr);
  const auto* scenery = m->stageController()->GetGameObject().GetComponent<StageScenery>();
  const auto& down = scenery->pieces()[3].points;  // authored clockwise
  float area = 0.0f;
  for (size_t i = 0; i < down.size(); ++i) {
    const glm::vec2 a = down[i], b = down[(i + 1) % down.size()];
    area += a.x * b.y - a.y * b.x;
  }
  EXPECT_GT(area, 0.0f);
  int polygons = 0;
  for (auto* c : engine::FindObjectsOfType<engine::PolygonCollider>()) polygons += c->Points().size() == 3;
  EXPECT_EQ(polygons, 2);
}

// A rope tied just over a slope's top sags onto it and rests there, not inside: ropes meet slopes
// as they meet blocks. (One tied straight through it is refused, as through a wall.)
TEST(StageScenerySlope, ARopeLiesOverASlope) {
  StageEnv env;
  std::string stage = StageJson("RopeSlope", PinJson("Pin1", -6, 1.05f) + ", " + PinJson("Pin2", 6, 1.05f), 20, 13);
  const std::string ground = R"({"kind": "ground", "position": [0, -8], "size": [60, 10]})";
  stage.replace(stage.find(ground), ground.size(),
                ground + R"(, {"name": "Hill", "kind": "slope", "points": [[-3, -2], [3, -2], [0, 1]]})");
  env.AddStage("RopeSlope", stage);
  env.SetMaster(R"({"stageNo": 1, "resourceName": "RopeSlope", "comment": "", "isRandom": false})");
  auto& h = env.Boot();
  StageManager* m = env.Open("RopeSlope");
  ASSERT_NE(m, nullptr);
  DragPins(h, *m, 1, 2);
  ASSERT_EQ(m->tightenedRopeList().size(), 1u);
  h.Step(60);
  const auto ropes = engine::FindObjectsOfType<engine::Rope>();
  ASSERT_EQ(ropes.size(), 1u);
  // Inside the hill means below both slanted edges and above its base.
  const auto inside = [](glm::vec3 p) { return p.y > -2.0f && p.y < 1.0f - std::abs(p.x) - 0.05f; };
  int overTop = 0;
  for (const glm::vec3& p : ropes[0]->PathControlPoints()) {
    EXPECT_FALSE(inside(p)) << p.x << ", " << p.y;
    overTop += std::abs(p.x) < 0.5f && p.y > 0.9f;
  }
  EXPECT_GT(overTop, 0) << "the rope does not pass over the hill's top";
}

}  // namespace
}  // namespace Vorn::stage_test
