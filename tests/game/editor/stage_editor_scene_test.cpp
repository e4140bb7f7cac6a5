// The editor's window without a window: opening a stage, dragging with the pointer, undo, and play
// runs through the real main game (the document survives them; a won run's ropes are offered).
#include "game/editor/stage_editor_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/runtime/application.h"
#include "game/editor/editor_components.h"
#include "game/editor/rope_load_readout.h"
#include "game/editor/stage_editor_session.h"
#include "game/flow/scene_name.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/editor/editor_env.h"
#include "tests/game/flow/main_game_env.h"
#include "tests/support/content_fixture.h"

namespace Vorn::editor_test {
namespace {

using main_game_test::MainGameEnv;

class StageEditorSceneTest : public ::testing::Test {
 protected:
  StageEditorSceneTest() { RegisterEditorComponents(); }  // the game's environment, with the editor's types
  /// Opens the editor scene on a stage of the repository's content.
  StageEditorScene* OpenEditor(const std::string& stage) {
    StageEditorSession::SetRequest({stage});
    if (!env.h.LoadScene(StageEditorSession::kSceneName)) return nullptr;
    env.h.Step(2);
    return engine::FindObjectOfType<StageEditorScene>();
  }
  StageEditorSession& S() { return StageEditorSession::Instance(); }
  glm::vec2 PinPosition(const std::string& name) { return S().document().Item({StageItemKind::Pin, name})->position; }

  /// Waits for the editor scene to be back after a play run.
  StageEditorScene* WaitForEditor() {
    StageEditorScene* scene = nullptr;
    env.h.StepUntil(
        [&] {
          scene = engine::FindObjectOfType<StageEditorScene>();
          return scene && scene->stageInstance();
        },
        120);
    return scene;
  }

  /// A finger down at a, moved to b over `moves` frames, lifted there.
  void Drag(glm::vec2 a, glm::vec2 b, int moves = 6) {
    env.h.TouchDown(0, a);
    env.h.Step();
    for (int i = 1; i <= moves; ++i) {
      env.h.TouchMove(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(moves)));
      env.h.Step();
    }
    env.h.TouchUp(0, b);
    env.h.Step(2);
  }

  MainGameEnv env;
};

TEST_F(StageEditorSceneTest, OpeningAStageBuildsItsObjectsAsTheGameDoes) {
  StageEditorScene* scene = OpenEditor("Stage004");
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(scene->stageInstance(), nullptr);
  auto* sc = scene->stageInstance()->GetComponent<StageController>();
  ASSERT_NE(sc, nullptr);
  std::vector<std::string> drawn;
  for (PinController* p : sc->pinList()) {
    drawn.push_back(p->GetGameObject().Name());
    // Where the document says it is.
    EXPECT_EQ(glm::vec2(p->GetTransform().LocalPosition()), PinPosition(p->GetGameObject().Name()));
  }
  EXPECT_EQ(drawn, (std::vector<std::string>{"Pin1", "Pin2", "Pin3", "Pin4", "Pin5"}));
  // The character stands on the start point, as on the game's title.
  EXPECT_NE(engine::FindObjectOfType<PlayerController>(), nullptr);
}

// A copy of the content with a stage file that is not JSON and a stage the game refuses.
struct AwkwardContent {
  AwkwardContent() {
    std::filesystem::copy(RepoContent(), dir.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    dir.Write("addressables/Stage/NotJson.json", "Stage001 but not JSON");
    std::string refused = ReadFile(RepoContent() / "addressables" / "Stage" / "Stage001.json");
    const std::string budget = "\"maxRopeLength\": 20,";
    refused.replace(refused.find(budget), budget.size(), "\"maxRopeLength\": 0,");
    dir.Write("addressables/Stage/Refused.json", refused);
  }
  testing_support::ContentFixture dir;
};

class StageEditorOpenTest : public ::testing::Test {
 protected:
  StageEditorOpenTest() { RegisterEditorComponents(); }  // the game's environment, with the editor's types
  StageEditorScene* OpenEditor(const std::string& stage) {
    StageEditorSession::SetRequest({stage});
    if (!env.h.LoadScene(StageEditorSession::kSceneName)) return nullptr;
    env.h.Step(2);
    return engine::FindObjectOfType<StageEditorScene>();
  }
  StageEditorSession& S() { return StageEditorSession::Instance(); }
  AwkwardContent content;
  MainGameEnv env{testing_support::HarnessOptions{content.dir.root()}};
};

struct UnreadableCase {
  const char* name;
  const char* why;
};

class StageEditorUnreadableTest : public StageEditorOpenTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Regression: a stage that could not be read opened a new, empty "Stage041" without a word.
TEST_P(StageEditorUnreadableTest, OpensNothingAndSaysWhy) {
  OpenEditor(GetParam().name);
  EXPECT_FALSE(S().HasDocument());
  EXPECT_TRUE(engine::Application::HasFailed()) << "the program goes on as if it had opened it";
  EXPECT_TRUE(env.h.log().Contains(GetParam().why, engine::LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageEditorUnreadableTest,
                         ::testing::Values(UnreadableCase{"Stage999", "Cannot open Stage999"},
                                           UnreadableCase{"NotJson", "Cannot open NotJson"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: a stage the game refuses opened as an empty plane with "Warnings (0)" while the
// game's error was logged every frame.
TEST_F(StageEditorOpenTest, AStageTheGameRefusesShowsWhyOnceInTheWarnings) {
  env.h.log().Clear();
  ASSERT_NE(OpenEditor("Refused"), nullptr);
  ASSERT_TRUE(S().HasDocument());
  env.h.Step(30);
  int logged = 0;
  for (const auto& line : env.h.log().lines())
    logged += line.level >= engine::LogLevel::Error && line.text.find("maxRopeLength") != std::string::npos;
  EXPECT_EQ(logged, 1);
  std::vector<std::string> loadErrors;
  for (const StageWarning& w : S().Warnings())
    if (w.kind == StageWarning::Kind::LoadError) loadErrors.push_back(w.text);
  ASSERT_FALSE(loadErrors.empty());
  EXPECT_NE(loadErrors[0].find("maxRopeLength"), std::string::npos) << loadErrors[0];
}

struct DragCase {
  bool snap;
  glm::vec2 expected;
};

class StageEditorDragTest : public StageEditorSceneTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StageEditorDragTest, DraggingAPinMovesItOnTheGridAndOneUndoPutsItBack) {
  StageEditorScene* scene = OpenEditor("Stage004");
  ASSERT_NE(scene, nullptr);
  S().grid().snap = GetParam().snap;
  S().grid().step = 0.5f;
  const glm::vec2 from = PinPosition("Pin2");  // (0, -2.6)
  // Grabbed a little off its centre and moved by (1.3, 0.45): the pin keeps the offset.
  const glm::vec2 grab = from + glm::vec2(0.1f, -0.1f);
  Drag(scene->StageToScreen(grab), scene->StageToScreen(grab + glm::vec2(1.3f, 0.45f)));
  const glm::vec2 moved = PinPosition("Pin2");
  EXPECT_NEAR(moved.x, GetParam().expected.x, 1e-3f);
  EXPECT_NEAR(moved.y, GetParam().expected.y, 1e-3f);
  ASSERT_TRUE(S().selection().has_value());
  EXPECT_EQ(S().selection()->name, "Pin2");
  // The drawn stage follows the document.
  auto* sc = scene->stageInstance()->GetComponent<StageController>();
  EXPECT_NEAR(sc->pinList()[1]->GetTransform().LocalPosition().x, moved.x, 1e-3f);
  // The whole drag is one step.
  EXPECT_EQ(S().editor().UndoCount(), 1u);
  scene->Undo();
  EXPECT_EQ(PinPosition("Pin2"), from);
  EXPECT_FALSE(S().editor().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(SnapOnAndOff, StageEditorDragTest,
                         ::testing::Values(DragCase{true, {1.5f, -2.0f}}, DragCase{false, {1.3f, -2.15f}}));

TEST_F(StageEditorSceneTest, ADragOnTheEmptyPlanePansAndEditsNothing) {
  StageEditorScene* scene = OpenEditor("Stage004");
  ASSERT_NE(scene, nullptr);
  const glm::vec2 before = S().view().center;
  // High above the stage, under no object.
  const glm::vec2 a = scene->StageToScreen({-6.0f, 9.0f});
  Drag(a, a + glm::vec2(100.0f, 0.0f));
  EXPECT_FALSE(S().editor().CanUndo());
  EXPECT_LT(S().view().center.x, before.x);  // the plane follows the finger to the right
  EXPECT_NEAR(S().view().center.y, before.y, 1e-3f);
}

// Starts the play run and waits for the main game's title on the edited stage.
#define START_PLAY()                                                                                \
  do {                                                                                              \
    ASSERT_TRUE(S().StartPlay());                                                                   \
    ASSERT_TRUE(env.WaitForTitle(nullptr)) << "the main game did not open";                         \
    ASSERT_EQ(MainGameEnv::Scene()->stageManager()->loadedStageName(), S().playTemplate()->Name()); \
  } while (0)

TEST_F(StageEditorSceneTest, PlayThenStopLeavesTheDocumentAsItWas) {
  ASSERT_NE(OpenEditor("Stage004"), nullptr);
  S().editor().Edit([](StageDocument& d) { return d.Move({StageItemKind::Pin, "Pin5"}, {-2.0f, 4.0f}); });
  const StageDocument before = S().document();
  const size_t undo = S().editor().UndoCount();
  START_PLAY();
  // The edited stage is the one played: Pin5 sits where the edit put it.
  EXPECT_NEAR(env.PinNamed("Pin5")->LocalPosition().x, -2.0f, 1e-4f);
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  env.DragRope(*env.PinNamed("Pin1"), *env.PinNamed("Pin2"));
  EXPECT_EQ(S().recordedRopes(), (std::vector<SolutionRope>{{"Pin1", "Pin2"}}));
  ASSERT_TRUE(S().StopPlay());
  ASSERT_NE(WaitForEditor(), nullptr);
  EXPECT_FALSE(S().IsPlaying());
  EXPECT_TRUE(S().document() == before);
  EXPECT_EQ(S().editor().UndoCount(), undo);
  EXPECT_FALSE(S().offeredSolution().has_value());  // nothing was won
  // Progress is untouched by the play run.
  EXPECT_EQ(MainGameEnv::Save().StageNo(), 1);
}

TEST_F(StageEditorSceneTest, TheRopesOfAWonPlayAreOfferedAndStoredAsOneUndoableEdit) {
  ASSERT_NE(OpenEditor("Stage004"), nullptr);
  const std::vector<SolutionRope> known = S().document().Solution();
  ASSERT_EQ(known.size(), 3u);
  S().editor().Edit([](StageDocument& d) { return d.SetSolution({}); });
  START_PLAY();
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  for (const SolutionRope& r : known) env.DragRope(*env.PinNamed(r.from), *env.PinNamed(r.to));
  env.Tap(MainGameEnv::Ui()->inGameUi()->startButton());
  ASSERT_TRUE(env.h.StepUntil([] { return MainGameModel::Instance().IsSuccess(); }, 1200));
  env.h.Step(2);
  EXPECT_TRUE(S().IsWon());
  // Regression: Next moved the player's progress on to level 2, saved it, and lost the offer.
  ResultUi* result = MainGameEnv::Ui()->resultUi();
  ASSERT_TRUE(env.WaitForButtons(result->successNextButton()));
  env.Tap(result->successNextButton());
  ASSERT_NE(WaitForEditor(), nullptr);
  EXPECT_FALSE(S().IsPlaying());
  EXPECT_EQ(MainGameEnv::Save().StageNo(), 1) << "an editor play wrote the progress";
  ASSERT_TRUE(S().offeredSolution().has_value());
  EXPECT_EQ(*S().offeredSolution(), known);
  EXPECT_TRUE(S().document().Solution().empty());  // only offered until accepted
  const size_t undo = S().editor().UndoCount();
  ASSERT_TRUE(S().AcceptOfferedSolution());
  EXPECT_EQ(S().document().Solution(), known);
  EXPECT_EQ(S().editor().UndoCount(), undo + 1);
  S().editor().Undo();
  EXPECT_TRUE(S().document().Solution().empty());
}

// The readout at each rope: before Start it shows the threshold the run will give the rope, so the
// number does not jump when tearing is armed; during the run the ropes carry a load.
TEST_F(StageEditorSceneTest, EachRopesTearThresholdIsKnownBeforeTheRunAndItsLoadDuringIt) {
  ASSERT_NE(OpenEditor("Stage004"), nullptr);
  const std::vector<SolutionRope> known = S().document().Solution();
  START_PLAY();
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  for (const SolutionRope& r : known) env.DragRope(*env.PinNamed(r.from), *env.PinNamed(r.to));
  StageManager& manager = *MainGameEnv::Scene()->stageManager();
  const std::vector<RopeLoad> before = RopeLoadsOf(manager);
  ASSERT_EQ(before.size(), known.size());
  env.Tap(MainGameEnv::Ui()->inGameUi()->startButton());
  env.h.Step(40);
  const std::vector<RopeLoad> during = RopeLoadsOf(manager);
  ASSERT_EQ(during.size(), before.size());
  float most = 0.0f;
  for (size_t i = 0; i < during.size(); ++i) {
    EXPECT_FALSE(before[i].armed) << i;
    EXPECT_TRUE(during[i].armed || during[i].torn) << i;
    EXPECT_GT(before[i].threshold, 0.0f) << i;
    EXPECT_NEAR(during[i].threshold, before[i].threshold, before[i].threshold * 1e-4f) << i;
    most = std::max(most, during[i].load);
  }
  EXPECT_GT(most, 0.0f);
}

// Regression: the result a run left in the game's model was read before the next run's scene had
// opened, so the next run counted as won and its title screen took no press.
TEST_F(StageEditorSceneTest, ANewPlayIgnoresTheResultTheLastOneLeft) {
  ASSERT_NE(OpenEditor("Stage004"), nullptr);
  MainGameModel::Instance().SetGameState(GameState::Success);
  START_PLAY();
  EXPECT_FALSE(S().IsWon());
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  EXPECT_TRUE(MainGameModel::Instance().IsInGame());
}

// A lost play's Retry and Skip end the play too, without touching the progress.
class StageEditorLostPlayTest : public StageEditorSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StageEditorLostPlayTest, EndsThePlayAndOffersNothing) {
  ASSERT_NE(OpenEditor("Stage004"), nullptr);
  START_PLAY();
  env.Tap(MainGameEnv::Ui()->titleUi()->startButton());
  env.DragRope(*env.PinNamed("Pin1"), *env.PinNamed("Pin2"));
  env.Tap(MainGameEnv::Ui()->inGameUi()->startButton());
  ASSERT_TRUE(env.h.StepUntil([] { return !MainGameModel::Instance().IsInGame(); }, 1200));
  EXPECT_TRUE(MainGameModel::Instance().IsFailure());
  ResultUi* result = MainGameEnv::Ui()->resultUi();
  engine::Button* button = GetParam() ? result->retryButton() : result->failureNextButton();
  ASSERT_TRUE(env.WaitForButtons(button));
  // Skip takes a press only while a video is ready, as for a player.
  env.ads->SetRewardedVideoAvailable(true);
  ASSERT_TRUE(env.h.StepUntil([button] { return button->IsMarkedInteractable(); }, 60));
  env.Tap(button);
  ASSERT_NE(WaitForEditor(), nullptr);
  EXPECT_FALSE(S().IsPlaying());
  EXPECT_FALSE(S().offeredSolution().has_value());
  EXPECT_EQ(MainGameEnv::Save().StageNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(RetryAndSkip, StageEditorLostPlayTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Retry" : "Skip"); });

}  // namespace
}  // namespace Vorn::editor_test
