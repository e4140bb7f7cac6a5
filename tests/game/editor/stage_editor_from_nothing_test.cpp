// A stage made from nothing in the editor: laid out, played in the real main game, given the
// ropes of the won run as its solution and saved, without a text file touched by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/find.h"
#include "game/editor/editor_components.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_editor_session.h"
#include "game/editor/stage_saver.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"
#include "tests/support/content_fixture.h"

namespace Vorn::editor_test {
namespace {

using main_game_test::MainGameEnv;

// The repository's content, copied so that saving writes only there.
void CopyContent(const testing_support::ContentFixture& content) {
  std::filesystem::copy(std::filesystem::path(VORN_SOURCE_DIR) / "content", content.root(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

TEST(StageEditorFromNothingTest, LaidOutPlayedWonAndSavedWithItsSolution) {
  testing_support::ContentFixture content;
  CopyContent(content);
  MainGameEnv env({content.root()});
  RegisterEditorComponents();
  StageEditorSession& s = StageEditorSession::Instance();
  StageEditorSession::SetRequest({});  // a new stage
  ASSERT_TRUE(env.h.LoadScene(StageEditorSession::kSceneName));
  env.h.Step(2);
  ASSERT_TRUE(s.HasDocument());
  const std::string name = s.document().Master().ResourceName();
  ASSERT_FALSE(std::filesystem::exists(StageTemplatePath(content.root(), name)));

  // Two cliffs with a gap, three pins across it, the start on the left, the goal on the right.
  StageEditor& e = s.editor();
  for (const StageItem& piece : s.document().ItemsOf(StageItemKind::Scenery))
    ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.Delete(piece.ref); }));
  for (float x : {-19.0f, 19.0f}) {
    auto ground = e.Edit([&](StageDocument& d) { return d.AddScenery(SceneryShape::Ground, {x, -8.0f}); });
    ASSERT_TRUE(ground);
    ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.SetSize(*ground, {22.0f, 10.0f}); }));
  }
  for (glm::vec2 p : {glm::vec2(-8.45f, -3.08f), glm::vec2(0.0f, -2.6f), glm::vec2(8.3f, -2.6f)})
    ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.AddPin(p); }));
  const auto start = s.document().ItemsOf(StageItemKind::StartPoint);
  const auto goal = s.document().ItemsOf(StageItemKind::Goal);
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(goal.size(), 1u);
  // (A move to where an item already is changes nothing and says so.)
  e.Edit([&](StageDocument& d) { return d.Move(start[0].ref, {-11.0f, -2.08f}); });
  e.Edit([&](StageDocument& d) { return d.Move(goal[0].ref, {12.5f, -3.0f}); });
  ASSERT_EQ(s.document().Item(start[0].ref)->position, glm::vec2(-11.0f, -2.08f));
  ASSERT_EQ(s.document().Item(goal[0].ref)->position, glm::vec2(12.5f, -3.0f));
  const auto pins = s.document().ItemsOf(StageItemKind::Pin);
  ASSERT_EQ(pins.size(), 3u);
  const std::vector<SolutionRope> ropes = {{pins[0].ref.name, pins[1].ref.name}, {pins[1].ref.name, pins[2].ref.name}};

  ASSERT_TRUE(s.StartPlay());
  ASSERT_TRUE(env.WaitForTitle(nullptr));
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  for (const SolutionRope& r : ropes) env.DragRope(*env.PinNamed(r.from), *env.PinNamed(r.to));
  env.Tap(MainGameEnv::Ui()->inGameUi()->startButton());
  ASSERT_TRUE(env.h.StepUntil([] { return !MainGameModel::Instance().IsInGame(); }, 1500));
  ASSERT_TRUE(MainGameModel::Instance().IsSuccess());
  ASSERT_TRUE(s.StopPlay());
  ASSERT_TRUE(env.h.StepUntil([] { return engine::FindObjectOfType<StageEditorScene>() != nullptr; }, 120));
  ASSERT_TRUE(s.offeredSolution().has_value());
  EXPECT_EQ(*s.offeredSolution(), ropes);
  ASSERT_TRUE(s.AcceptOfferedSolution());

  ASSERT_TRUE(s.Save()) << (s.saveReasons().empty() ? "" : s.saveReasons()[0]);
  auto saved = StageDocument::Load(content.root(), name, nullptr);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->Solution(), ropes);
  EXPECT_EQ(saved->ItemsOf(StageItemKind::Pin).size(), 3u);
  EXPECT_GE(saved->Master().StageNo(), 1);
}

}  // namespace
}  // namespace Vorn::editor_test
