// The editor's view of a stage is what the game builds from it: the same pins in the same order,
// the same numbers, the same scenery.
#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "game/editor/stage_document.h"
#include "game/stage/iron_ball_gimmick_controller.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_scenery.h"
#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

class StageModelMatchesGame : public ::testing::TestWithParam<std::string> {};

TEST_P(StageModelMatchesGame, ItemsAndNumbersAreWhatTheGameBuilds) {
  editor_test::EditorEnv env;
  auto& h = env.Boot();
  std::string error;
  auto doc = StageDocument::Load(env.root(), GetParam(), &error);
  ASSERT_TRUE(doc) << error;
  // Edits made through the model are read by the game as the model reads them.
  ASSERT_TRUE(doc->AddPin({2.5f, 7.25f}));
  ASSERT_TRUE(doc->AddScenery(SceneryShape::Slope, {0, 9}));
  engine::GameObject* root = engine::Instantiate(*doc->MakeTemplate());
  ASSERT_NE(root, nullptr);
  auto* sc = root->GetComponent<StageController>();
  ASSERT_NE(sc, nullptr);
  sc->Initialize();
  EXPECT_EQ(h.log().CountErrors(), 0);

  const StageNumbers n = doc->Numbers();
  EXPECT_EQ(sc->MAXRopeLength(), n.maxRopeLength);
  EXPECT_EQ(sc->MAXRopeLengthAtOnce(), n.maxRopeLengthAtOnce);
  EXPECT_EQ(sc->CharaMass(), n.charaMass);

  const auto pins = doc->ItemsOf(StageItemKind::Pin);
  const auto live = sc->pinList();
  ASSERT_EQ(live.size(), pins.size());
  for (size_t i = 0; i < pins.size(); ++i) {
    EXPECT_EQ(live[i]->Id(), static_cast<int32_t>(i + 1));
    EXPECT_EQ(live[i]->GetGameObject().Name(), pins[i].ref.name);
    EXPECT_EQ(glm::vec2(live[i]->GetTransform().LocalPosition()), pins[i].position);
  }
  const auto balls = doc->ItemsOf(StageItemKind::IronBall);
  EXPECT_EQ(sc->gimmickList().size(), balls.size());
  ASSERT_NE(doc->Item({StageItemKind::StartPoint, "PlayerStartPoint"}), std::nullopt);
  EXPECT_EQ(glm::vec2(sc->PlayerStartPointTr()->LocalPosition()), doc->ItemsOf(StageItemKind::StartPoint)[0].position);
  ASSERT_NE(sc->GoalTr(), nullptr);
  EXPECT_EQ(glm::vec2(sc->GoalTr()->LocalPosition()), doc->ItemsOf(StageItemKind::Goal)[0].position);

  const auto* scenery = root->GetComponent<StageScenery>();
  ASSERT_NE(scenery, nullptr);
  const auto pieces = doc->ItemsOf(StageItemKind::Scenery);
  ASSERT_EQ(scenery->pieces().size(), pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(scenery->pieces()[i].name, pieces[i].ref.name);
    EXPECT_EQ(scenery->pieces()[i].position, pieces[i].position);
    if (pieces[i].shape != SceneryShape::Slope) {
      EXPECT_EQ(scenery->pieces()[i].size, pieces[i].size);
    }
  }
  EXPECT_EQ(scenery->pieces().back().kind, StageScenery::Kind::Slope);
  engine::DestroyImmediate(root);
}

INSTANTIATE_TEST_SUITE_P(ContentStages, StageModelMatchesGame, ::testing::ValuesIn(editor_test::RepoStageNames()));

}  // namespace
}  // namespace Vorn
