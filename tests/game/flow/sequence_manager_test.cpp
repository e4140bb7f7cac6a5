// SequenceManager::ChangeScene: fades or none, the open and close steps, PrevSceneName, failures.
#include "game/flow/sequence_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/find.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/task/task_completion_source.h"
#include "game/flow/transition_manager.h"
#include "game/game_components.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using engine::task::Task;
using testing_support::ContentFixture;
using testing_support::EngineHarness;

/// A scene component that records its steps as "<label>:<step>" and fails where told.
class ProbeScene final : public SceneBase {
 public:
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
  std::string label;

  void ReadFields(engine::FieldReader& r) override {
    SceneBase::ReadFields(r);
    label = r.String("label");
    failLoad_ = r.Bool("failLoad");
    failRelease_ = r.Bool("failRelease");
  }

 protected:
  void OnInitialized() override { Record("OnInitialized"); }
  void OnShowAnimationCompleted() override { Record("OnShowAnimationCompleted"); }
  Task<> LoadResources() override { return Step("LoadResources", failLoad_); }
  Task<> ReleaseResources() override { return Step("ReleaseResources", failRelease_); }

 private:
  void Record(const std::string& step) { Events().push_back(label + ":" + step); }
  Task<> Step(const std::string& step, bool fail) {
    Record(step);
    if (fail) return Task<>::FromException(std::make_exception_ptr(std::runtime_error(step + " broke")));
    return Task<>::Completed();
  }
  bool failLoad_ = false;
  bool failRelease_ = false;
};

struct SceneSetup {
  std::string label;
  float animationLength = 0;  // 0: no animator
  bool failLoad = false;
  bool failRelease = false;
  bool withComponent = true;
};

std::string SceneJson(const SceneSetup& s) {
  std::ostringstream fields;
  fields << R"({"label": ")" << s.label << R"(", "failLoad": )" << (s.failLoad ? "true" : "false")
         << R"(, "failRelease": )" << (s.failRelease ? "true" : "false");
  std::string components;
  if (s.animationLength > 0) {
    const std::string len = std::to_string(s.animationLength);
    fields << R"(, "animator": "Root")";
    components += R"({"type": "Animator", "fields": {"states": [{"name": "Idle", "length": 1, "loop": true},
                     {"name": "Show", "length": )" +
                  len + R"(}, {"name": "Hide", "length": )" + len + R"(}]}},)";
  }
  fields << "}";
  if (s.withComponent) components += R"({"type": "Test.ProbeScene", "fields": )" + fields.str() + "}";
  if (!components.empty() && components.back() == ',') components.pop_back();
  return R"({"objects": [{"name": "Root", "components": [)" + components + R"(]}, {"name": "Other"}]})";
}

std::string RealResource(const std::string& name) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/resources/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A content folder with the test scenes and the real fade overlay, and an engine over it.
class Rig {
 public:
  explicit Rig(bool withOverlay = true) : h({content.root()}) {
    RegisterGameComponents();
    engine::ComponentRegistry::Register<ProbeScene>("Test.ProbeScene");
    ProbeScene::Events().clear();
    if (withOverlay) content.Write("resources/TransitionManager.json", RealResource("TransitionManager"));
    h.Step();
  }

  void WriteScene(const std::string& name, const SceneSetup& setup) {
    content.Write("scenes/" + name + ".json", SceneJson(setup));
  }

  // Runs one change to its end; returns the frames it took (-1 when it did not end in time).
  int Change(SceneName scene, bool showLoading) {
    Task<> task = SequenceManager::Instance().ChangeScene(scene, showLoading);
    int frames = 0;
    while (!task.IsCompleted() && frames < 300) {
      h.Step();
      ++frames;
    }
    EXPECT_TRUE(task.IsSucceeded()) << (task.IsFaulted() ? "failed" : "did not end");
    return task.IsCompleted() ? frames : -1;
  }

  ProbeScene* Current() { return dynamic_cast<ProbeScene*>(SequenceManager::Instance().CurrentScene()); }

  ContentFixture content;
  EngineHarness h;
};

class SequenceManagerTest : public ::testing::Test, protected Rig {};

TEST_F(SequenceManagerTest, WithoutLoadingNeitherFadeRuns) {
  WriteScene("MainGame", {.label = "A"});
  EXPECT_EQ(Change(SceneName::MainGame, false), 2) << "only the load's own two frames";
  EXPECT_EQ(Change(SceneName::MainGame, false), 2);
  EXPECT_EQ(engine::FindObjectOfType<TransitionManager>(true), nullptr) << "the overlay was never even made";
}

TEST_F(SequenceManagerTest, WithLoadingTheNewSceneOpensUnderTheOverlayAndIsUncovered) {
  WriteScene("MainGame", {.label = "A"});
  Task<> task = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 60));
  engine::GameObject& overlay = TransitionManager::Instance()->GetGameObject();
  EXPECT_TRUE(overlay.IsActiveSelf());
  ASSERT_TRUE(h.StepUntil([&] { return task.IsCompleted(); }, 60));
  EXPECT_TRUE(task.IsSucceeded());
  EXPECT_FALSE(overlay.IsActiveSelf());
  EXPECT_EQ(Current()->label, "A");
}

struct AnimationRow {
  float length;
  int maxOpenFrames, minOpenFrames, minCloseAndOpenFrames;
};

// Without an animator nothing waits; with one, opening waits for "Show" and closing for "Hide".
TEST(SequenceManagerAnimationTest, OpeningAndClosingWaitOnlyForAnimationsThatExist) {
  const AnimationRow rows[] = {
      {0.0f, 2, 2, 2},
      {0.25f, 40, 2 + 15, 2 + 30},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("animation length " + std::to_string(row.length));
    Rig rig;
    rig.WriteScene("MainGame", {.label = "A", .animationLength = row.length});
    const int open = rig.Change(SceneName::MainGame, false);
    EXPECT_GE(open, row.minOpenFrames);
    EXPECT_LE(open, row.maxOpenFrames);
    rig.WriteScene("MainGame", {.label = "B", .animationLength = row.length});
    EXPECT_GE(rig.Change(SceneName::MainGame, false), row.minCloseAndOpenFrames);
    const std::vector<std::string> expected{
        "A:OnInitialized", "A:LoadResources", "A:OnShowAnimationCompleted", "A:ReleaseResources",
        "B:OnInitialized", "B:LoadResources", "B:OnShowAnimationCompleted"};
    EXPECT_EQ(ProbeScene::Events(), expected);
    ASSERT_NE(rig.Current(), nullptr);
    EXPECT_EQ(rig.Current()->label, "B");
  }
}

TEST_F(SequenceManagerTest, PrevSceneNameIsTheActiveSceneWhenTheChangeBegan) {
  WriteScene("MainGame", {.label = "A"});
  WriteScene("MainGameUi", {.label = "U"});
  Change(SceneName::MainGame, false);
  EXPECT_TRUE(SequenceManager::Instance().IsPrevSceneNone()) << "the start-up scene is no SceneName member";
  Change(SceneName::MainGameUi, false);
  EXPECT_EQ(SequenceManager::Instance().PrevSceneName(), SceneName::MainGame);
  Change(SceneName::MainGame, false);
  EXPECT_EQ(SequenceManager::Instance().PrevSceneName(), SceneName::MainGameUi);
}

struct FailureRow {
  const char* what;
  SceneName target;
  SceneSetup current;
  std::optional<SceneSetup> next;  // written as the target's scene file; none: the file is missing
  const char* step;
  bool keepsOldSceneLive;  // the failure came before the load replaced the old scene
  bool removeOverlayTemplate = false;
};

// A failing step ends the change's task: the rest does not run, currentScene is not replaced,
// and the failure is logged once the caller forgets the task.
TEST(SequenceManagerFailureTest, AFailingStepEndsTheChangeAndKeepsTheCurrentScene) {
  const FailureRow rows[] = {
      {"missing scene", SceneName::MainGameUi, {.label = "A"}, std::nullopt, "loading the scene", true},
      {"no scene component",
       SceneName::MainGameUi,
       {.label = "A"},
       SceneSetup{.label = "U", .withComponent = false},
       "finding the scene component",
       false},
      {"resources fail to load",
       SceneName::MainGameUi,
       {.label = "A"},
       SceneSetup{.label = "U", .failLoad = true},
       "opening the scene",
       false},
      {"old scene fails to close",
       SceneName::MainGameUi,
       {.label = "A", .failRelease = true},
       SceneSetup{.label = "U"},
       "closing the current scene",
       true},
      {"no fade overlay", SceneName::MainGameUi, {.label = "A"}, SceneSetup{.label = "U"}, "the fade-out", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Rig rig(!row.removeOverlayTemplate);
    rig.WriteScene("MainGame", row.current);
    if (row.next) rig.WriteScene("MainGameUi", *row.next);
    EngineHarness& h = rig.h;
    SequenceManager& sequence = SequenceManager::Instance();
    rig.Change(SceneName::MainGame, false);
    ProbeScene* old = rig.Current();
    ASSERT_NE(old, nullptr);

    Task<> change = sequence.ChangeScene(row.target, row.removeOverlayTemplate);
    ASSERT_TRUE(h.StepUntil([&] { return change.IsCompleted(); }, 60));
    EXPECT_TRUE(change.IsFaulted());
    if (row.keepsOldSceneLive) {
      EXPECT_EQ(sequence.CurrentScene(), old);
    } else {
      EXPECT_EQ(sequence.CurrentScene(), nullptr) << "the old scene is gone with its load, and nothing replaced it";
    }
    change.Forget();
    const std::string message = std::string("ChangeScene(MainGameUi) failed at ") + row.step;
    EXPECT_TRUE(h.log().Contains(message, engine::LogLevel::Error)) << message;
  }
}

// --- regressions found in review ---
std::string SceneWithAnimatorObject(const std::string& label, bool animatorObjectActive) {
  return std::string(
             R"({"objects": [{"name": "Root", "components": [{"type": "Test.ProbeScene", "fields": {"label": ")") +
         label + R"(", "animator": "Root/Anim"}}], "children": [{"name": "Anim", "active": )" +
         (animatorObjectActive ? "true" : "false") +
         R"(, "components": [{"type": "Animator", "fields": {"states": [{"name": "Idle", "length": 1, "loop": true},
            {"name": "Show", "length": 0.25}, {"name": "Hide", "length": 0.25}]}}]}]}]})";
}

TEST_F(SequenceManagerTest, AnInactiveSceneAnimatorDoesNotHangTheChange) {
  content.Write("scenes/MainGame.json", SceneWithAnimatorObject("A", false));
  Task<> task = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  h.Step(600);
  EXPECT_TRUE(task.IsCompleted()) << "10 s later the change has not ended";
  EXPECT_FALSE(TransitionManager::Instance()->GetGameObject().IsActiveSelf()) << "overlay still covering the screen";
}

TEST_F(SequenceManagerTest, AHiddenSceneAnimatorDoesNotHangTheClose) {
  content.Write("scenes/MainGame.json", SceneWithAnimatorObject("A", true));
  ASSERT_GE(Change(SceneName::MainGame, false), 0);
  Current()->animator()->GetGameObject().SetActive(false);  // e.g. a panel hidden during play
  WriteScene("MainGameUi", {.label = "U"});
  Task<> task = SequenceManager::Instance().ChangeScene(SceneName::MainGameUi, true);
  h.Step(600);
  EXPECT_TRUE(task.IsCompleted()) << "10 s later the close has not ended";
  EXPECT_FALSE(TransitionManager::Instance()->GetGameObject().IsActiveSelf()) << "overlay still covering the screen";
}

TEST_F(SequenceManagerTest, ASecondChangeWhileOneRunsIsIgnored) {
  WriteScene("MainGame", {.label = "A", .animationLength = 0.25f});
  Change(SceneName::MainGame, false);
  WriteScene("MainGame", {.label = "B", .animationLength = 0.25f});
  ProbeScene::Events().clear();
  Task<> t1 = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  h.Step(2);  // a second tap two frames later
  Task<> t2 = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  h.StepUntil([&] { return t1.IsCompleted() && t2.IsCompleted(); }, 600);
  int releases = 0, opens = 0;
  for (auto& e : ProbeScene::Events()) {
    if (e == "A:ReleaseResources") ++releases;
    if (e == "B:OnInitialized") ++opens;
  }
  EXPECT_EQ(releases, 1) << "A released more than once";
  EXPECT_TRUE(h.log().Contains("ignored", engine::LogLevel::Warning));
  EXPECT_EQ(opens, 1);
}

TEST_F(SequenceManagerTest, AChangeDuringAFadeInIsIgnoredAndTheOverlayStaysCoherent) {
  WriteScene("MainGame", {.label = "A"});
  Task<> t1 = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  engine::GameObject* overlay = &TransitionManager::Instance()->GetGameObject();
  // wait until t1 is fading in
  ASSERT_TRUE(h.StepUntil([&] { return SequenceManager::Instance().CurrentScene() != nullptr; }, 120));
  h.Step(10);
  ASSERT_FALSE(t1.IsCompleted());
  Task<> t2 = SequenceManager::Instance().ChangeScene(SceneName::MainGame, true);
  bool uncoveredLoad = false;
  std::string prevActiveName = engine::SceneManager::GetActiveScene()->Name();
  auto* before = SequenceManager::Instance().CurrentScene();
  for (int i = 0; i < 300 && !t2.IsCompleted(); ++i) {
    h.Step();
    // the second change's load replaces the scene: is the overlay up then?
    if (SequenceManager::Instance().CurrentScene() != before && !overlay->IsActiveSelf()) uncoveredLoad = true;
    if (!t2.IsCompleted() && !overlay->IsActiveSelf()) uncoveredLoad = true;
  }
  EXPECT_TRUE(t2.IsSucceeded());
  EXPECT_FALSE(uncoveredLoad) << "the overlay went away while the second change was still running";
}

/// A scene whose resources load until released by the test.
class SlowScene final : public SceneBase {
 public:
  static engine::task::TaskCompletionSource<>& Gate() {
    static engine::task::TaskCompletionSource<> g;
    return g;
  }

 protected:
  Task<> LoadResources() override { return Gate().GetTask(); }
};

TEST_F(SequenceManagerTest, ADestroyedSceneComponentReadsNullWhileItsTaskStillRuns) {
  engine::ComponentRegistry::Register<SlowScene>("Test.SlowScene");
  SlowScene::Gate() = engine::task::TaskCompletionSource<>();
  content.Write("scenes/MainGame.json",
                R"({"objects": [{"name": "Root", "components": [{"type": "Test.SlowScene"}]}]})");
  WriteScene("MainGameUi", {.label = "U"});
  Task<> t1 = SequenceManager::Instance().ChangeScene(SceneName::MainGame, false);
  ASSERT_TRUE(h.StepUntil([] { return engine::FindObjectOfType<SlowScene>() != nullptr; }, 10));
  engine::Ref<SlowScene> ref = engine::FindObjectOfType<SlowScene>()->GetRef<SlowScene>();
  ASSERT_TRUE(h.LoadScene("MainGameUi"));  // something else replaces the scene meanwhile
  h.Step(3);
  EXPECT_EQ(ref.Get(), nullptr) << "a destroyed component still reads as live";
  // The gate is a static: let go of it while the engine is up, so the change it holds ends
  // (cancelled) in this test rather than resuming in a later one.
  SlowScene::Gate() = engine::task::TaskCompletionSource<>();
}

}  // namespace
}  // namespace Vorn
