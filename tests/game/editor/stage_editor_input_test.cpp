// The editor's keys, its panels keeping the pointer from the stage, and saving from the window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/gui/gui_host.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/runtime/application.h"
#include "game/editor/editor_components.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_editor_session.h"
#include "game/editor/stage_picking.h"
#include "game/editor/stage_saver.h"
#include "game/game_components.h"
#include "tests/game/editor/editor_env.h"
#include "tests/game/editor/editor_window.h"

namespace Vorn::editor_test {
namespace {

StageEditorSession& S() { return StageEditorSession::Instance(); }

TEST(StageEditorKeysTest, DeleteUndoDuplicateAndGridKeysEditTheSelection) {
  EditorEnv env;
  CopyWholeContent(env);
  auto& h = env.Boot();
  EditorWindow w(h);
  StageEditorScene* scene = w.Open("Stage004");
  ASSERT_NE(scene, nullptr);
  const StageItemRef pin2{StageItemKind::Pin, "Pin2"};
  w.Tap(scene->StageToScreen(S().document().Item(pin2)->position));
  ASSERT_EQ(S().selection(), std::optional<StageItemRef>(pin2));
  w.Key("delete");
  EXPECT_FALSE(S().document().Has(pin2));
  EXPECT_FALSE(S().selection().has_value());
  w.Key("z");
  EXPECT_TRUE(S().document().Has(pin2));
  w.Key("y");
  EXPECT_FALSE(S().document().Has(pin2));
  w.Key("z");
  S().selection() = pin2;
  w.Key("d");
  ASSERT_TRUE(S().selection().has_value());
  EXPECT_EQ(S().selection()->name, "Pin6");
  EXPECT_EQ(S().document().ItemsOf(StageItemKind::Pin).size(), 6u);
  const bool snap = S().grid().snap;
  w.Key("g");
  EXPECT_NE(S().grid().snap, snap);
  // Nothing here went to the disk.
  EXPECT_EQ(env.Read("addressables/Stage/Stage004.json"),
            ReadFile(RepoContent() / "addressables" / "Stage" / "Stage004.json"));
}

// Dragging an authored pin a little leaves it on its place beside the ground's corner (the grid
// used to move -8.45 to -8.5), and a box's corner handle resizes it from the opposite corner.
TEST(StageEditorDragTest, APinKeepsItsAuthoredPlaceAndACornerHandleResizesABox) {
  EditorEnv env;
  CopyWholeContent(env);
  auto& h = env.Boot();
  EditorWindow w(h);
  StageEditorScene* scene = w.Open("Stage004");
  ASSERT_NE(scene, nullptr);
  const StageItemRef pin1{StageItemKind::Pin, "Pin1"};
  const glm::vec2 authored = S().document().Item(pin1)->position;
  const glm::vec2 at = scene->StageToScreen(authored);
  w.Drag(at, at + (scene->StageToScreen({0.3f, -0.2f}) - scene->StageToScreen({0.0f, 0.0f})));
  EXPECT_EQ(S().document().Item(pin1)->position, authored);
  // Far enough to reach the other corner's places: it lands on one of them, not on the grid.
  w.Drag(at, scene->StageToScreen({-29.4f, -3.2f}));
  EXPECT_EQ(S().document().Item(pin1)->position, glm::vec2(-29.55f, -3.08f));

  const StageItemRef ground{StageItemKind::Scenery, "LeftGround"};
  const StageItem box = *S().document().Item(ground);  // centre (-19, -8), 22 x 10
  S().selection() = ground;
  const glm::vec2 corner = box.position + 0.5f * box.size;
  w.Drag(scene->StageToScreen(corner), scene->StageToScreen(corner + glm::vec2(2.0f, 1.0f)));
  const StageItem resized = *S().document().Item(ground);
  EXPECT_EQ(resized.size, box.size + glm::vec2(2.0f, 1.0f));
  EXPECT_EQ(resized.position - 0.5f * resized.size, box.position - 0.5f * box.size);
  ASSERT_TRUE(S().editor().Undo());
  EXPECT_EQ(S().document().Item(ground)->size, box.size);
}

TEST(StageEditorSaveTest, ARefusedSaveListsWhyAndWritesNothingThenAGoodOneWrites) {
  EditorEnv env;
  CopyWholeContent(env);
  auto& h = env.Boot();
  EditorWindow w(h);
  ASSERT_NE(w.Open("Stage004"), nullptr);
  const std::string before = env.Read("addressables/Stage/Stage004.json");
  S().editor().Edit([](StageDocument& d) { return d.Delete({StageItemKind::Goal, "Goal"}); });
  EXPECT_FALSE(S().Save());
  EXPECT_FALSE(S().saveReasons().empty());
  EXPECT_EQ(env.Read("addressables/Stage/Stage004.json"), before);
  S().editor().Undo();
  S().editor().Edit([](StageDocument& d) { return d.Move({StageItemKind::Pin, "Pin2"}, {0.5f, -2.5f}); });
  ASSERT_TRUE(S().Save()) << (S().saveReasons().empty() ? "" : S().saveReasons()[0]);
  EXPECT_TRUE(S().saveReasons().empty());
  EXPECT_FALSE(S().editor().IsDirty());
  auto saved = StageDocument::Load(env.root(), "Stage004", nullptr);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->Item({StageItemKind::Pin, "Pin2"})->position, glm::vec2(0.5f, -2.5f));
}

// Closing the window with unsaved edits is held back (the discard question comes up); once
// they are saved the window closes at once. Escape used to lose a session's edits.
TEST(StageEditorCloseTest, UnsavedEditsHoldTheWindowsCloseBack) {
  EditorEnv env;
  CopyWholeContent(env);
  auto& h = env.Boot();
  EditorWindow w(h);
  ASSERT_NE(w.Open("Stage004"), nullptr);
  EXPECT_TRUE(engine::Application::RequestClose()) << "nothing to lose yet";
  S().editor().Edit([](StageDocument& d) { return d.Move({StageItemKind::Pin, "Pin2"}, {0.5f, -2.5f}); });
  EXPECT_FALSE(engine::Application::RequestClose());
  ASSERT_TRUE(S().Save());
  EXPECT_TRUE(engine::Application::RequestClose());
}

// A press on a panel belongs to the GUI even when a stage object lies under it; the same press
// beside the panel grabs the object (so the first case cannot pass by the press missing it).
TEST(StageEditorGuiTest, APressOnAPanelNeverEditsTheStage) {
  EditorEnv env;
  CopyWholeContent(env);
  testing_support::EngineHarness h({env.root(), 1334, 750});
  RegisterGameComponents();
  RegisterEditorComponents();
  engine::GuiHost host(*h.device());
  EditorWindow w(h);
  StageEditorScene* scene = w.Open("Stage004");
  ASSERT_NE(scene, nullptr);
  h.Step(2);  // the panels are laid out
  // The left ground block reaches under the Stage panel (290 px wide at the left edge).
  const StageItemRef ground{StageItemKind::Scenery, S().document().ItemsOf(StageItemKind::Scenery)[0].ref.name};
  const glm::vec2 groundAt = S().document().Item(ground)->position;
  struct Case {
    float x;  // screen x of the press, at the block's height
    bool edits;
  };
  for (const Case& c : {Case{200.0f, false}, Case{400.0f, true}}) {
    const glm::vec2 press(c.x, 220.0f);
    ASSERT_EQ(PickItem(S().document(), scene->ScreenToStage(press), kPickSlack), std::optional<StageItemRef>(ground))
        << "the press must land on the block";
    S().selection().reset();
    w.Drag(press, press + glm::vec2(120.0f, 60.0f));
    EXPECT_EQ(S().editor().CanUndo(), c.edits) << c.x;
    EXPECT_EQ(S().document().Item(ground)->position != groundAt, c.edits) << c.x;
    if (S().editor().CanUndo()) S().editor().Undo();
  }
}

}  // namespace
}  // namespace Vorn::editor_test
