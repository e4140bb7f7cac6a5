// A stage made from nothing through the model, saved, is played by the game and won by the
// solution recorded in it.
#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "game/editor/stage_saver.h"
#include "game/editor/editor_components.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_solution.h"
#include "tests/game/editor/editor_env.h"
#include "tests/game/stage/stage_env.h"

namespace Vorn {
namespace {

TEST(StageMadeFromNothing, SavedPlayedAndWonByItsSolution) {
  testing_support::TempDir dir;
  std::filesystem::copy(std::filesystem::path(VORN_SOURCE_DIR) / "content", dir.path(),
                        std::filesystem::copy_options::recursive);
  testing_support::EngineHarness h({.contentRoot = dir.path()});
  RegisterGameComponents();
  RegisterEditorComponents();

  // The gap of the first stage, laid out by edits alone.
  StageDocument d = StageDocument::New("StageNew", editor_test::RepoStageCount() + 1);
  ASSERT_TRUE(d.Delete({StageItemKind::Scenery, "Ground1"}));
  const auto left = d.AddScenery(SceneryShape::Ground, {-17, -8});
  const auto right = d.AddScenery(SceneryShape::Ground, {17, -8});
  ASSERT_TRUE(left && right);
  ASSERT_TRUE(d.SetSize(*left, {26, 10}));
  ASSERT_TRUE(d.SetSize(*right, {26, 10}));
  ASSERT_TRUE(d.Move({StageItemKind::StartPoint, "PlayerStartPoint"}, {-7, -2.08f}));
  ASSERT_TRUE(d.Move({StageItemKind::Goal, "Goal"}, {8.6f, -3}));
  const auto a = d.AddPin({-4.45f, -3.08f});
  const auto b = d.AddPin({4.3f, -2.6f});
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(d.SetSolution({{a->name, b->name}}));
  const StageSaveResult saved = SaveStage(d, dir.path());
  ASSERT_TRUE(saved.saved) << (saved.reasons.empty() ? "" : saved.reasons[0]);
  EXPECT_EQ(h.log().CountErrors(), 0);

  StageLab::SetRequestedStage("StageNew");
  ASSERT_TRUE(h.LoadScene("StageLab"));
  auto* lab = engine::FindObjectOfType<StageLab>();
  ASSERT_TRUE(h.StepUntil([&] { return (lab = engine::FindObjectOfType<StageLab>()) && lab->IsReady(); }, 30));
  StageManager* m = lab->stageManager();
  ASSERT_EQ(m->loadedStageName(), "StageNew");
  auto* solution = m->stageController()->GetGameObject().GetComponent<StageSolution>();
  ASSERT_NE(solution, nullptr);
  for (const auto& [from, to] : solution->Ropes()) {
    PinController* p = nullptr;
    PinController* q = nullptr;
    for (PinController* pin : m->stageController()->pinList()) {
      if (pin->GetGameObject().Name() == from) p = pin;
      if (pin->GetGameObject().Name() == to) q = pin;
    }
    ASSERT_TRUE(p && q);
    stage_test::Drag(h, *m, p->GetTransform().Position(), q->GetTransform().Position());
  }
  ASSERT_EQ(m->tightenedRopeList().size(), 1u);
  lab->PressStart();
  ASSERT_TRUE(h.StepUntil([&] { return lab->result() != 0; }, 1800));
  EXPECT_EQ(lab->result(), 1) << "the character did not reach the goal";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace Vorn
