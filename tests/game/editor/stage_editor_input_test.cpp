// The editor's keys, its panels keeping the pointer from the stage, and saving from the window.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/gui/gui_host.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/runtime/application.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_editor_session.h"
#include "game/editor/stage_picking.h"
#include "game/editor/stage_saver.h"
#include "game/editor/editor_components.h"
#include "game/game_components.h"
#include "tests/game/editor/editor_env.h"

namespace Vorn::editor_test {
namespace {

StageEditorSession& S() { return StageEditorSession::Instance(); }

/// The stage copies plus everything else the editor's scene loads (its scene, the character).
void CopyWholeContent(const EditorEnv& env) {
  std::filesystem::copy(RepoContent(), env.root(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
}

/// The editor scene on a copy of the content; keys go in through the Input phase like a keyboard's.
class EditorWindow {
 public:
  explicit EditorWindow(testing_support::EngineHarness& h) : h_(h) {
    hook_ = engine::FrameHooks::Add(
        engine::FramePhase::Input,
        [this] {
          for (const std::string& k : keys_) engine::Input::KeyDown(k);
          keys_.clear();
        },
        engine::FramePriority::kScriptedTouches);
  }
  ~EditorWindow() { engine::FrameHooks::Remove(hook_); }

  StageEditorScene* Open(const std::string& stage) {
    StageEditorSession::SetRequest({stage});
    if (!h_.LoadScene(StageEditorSession::kSceneName)) return nullptr;
    h_.Step(2);
    return engine::FindObjectOfType<StageEditorScene>();
  }
  void Key(const std::string& key) {
    keys_.push_back(key);
    h_.Step();
  }
  void Tap(glm::vec2 screen) {
    h_.TouchDown(0, screen);
    h_.Step();
    h_.TouchUp(0, screen);
    h_.Step();
  }
  void Drag(glm::vec2 a, glm::vec2 b) {
    h_.TouchDown(0, a);
    h_.Step();
    for (int i = 1; i <= 4; ++i) {
      h_.TouchMove(0, a + (b - a) * (static_cast<float>(i) / 4.0f));
      h_.Step();
    }
    h_.TouchUp(0, b);
    h_.Step(2);
  }

 private:
  testing_support::EngineHarness& h_;
  std::vector<std::string> keys_;
  int hook_ = 0;
};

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
