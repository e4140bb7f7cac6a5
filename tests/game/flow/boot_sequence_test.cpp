// The whole start-up on the real content: boot scene, root, consent hook, fade to "MainGame".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/find.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/render/render_device.h"
#include "game/flow/game_manager.h"
#include "game/flow/sequence_manager.h"
#include "game/flow/transition_manager.h"
#include "game/game_components.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

engine::GameObject* Overlay() {
  TransitionManager* t = engine::FindObjectOfType<TransitionManager>(true);
  return t ? &t->GetGameObject() : nullptr;
}

TEST(BootSequenceTest, BootFadesToTheMainGameScene) {
  EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("Boot"));
  engine::RenderDevice& device = *h.device();
  h.Step();
  const engine::Color bootCentre = device.ReadPixel(667, 375);

  // The ready handler runs on the frame after the root's start and begins the fade-out.
  ASSERT_TRUE(h.StepUntil([] { return Overlay() && Overlay()->IsActiveSelf(); }, 5));
  EXPECT_NE(engine::FindGameObject("Vorn.GameManager"), nullptr);
  EXPECT_NE(engine::FindGameObject("ATTManager"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->Name(), "Boot");

  h.Step(15);  // half way through the fade-out: the boot screen shows through the overlay
  const engine::Color mid = device.ReadPixel(667, 375);
  const engine::Color overlay = *engine::Color::FromHex("#2A3250");
  EXPECT_GT(std::abs(mid.r - bootCentre.r), 0.1f) << "the overlay does not cover the scene at all";
  EXPECT_GT(std::abs(mid.r - overlay.r), 0.1f) << "the overlay already covers the scene fully";

  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 60));
  EXPECT_TRUE(Overlay()->IsActiveSelf()) << "the new scene opens under the overlay";
  ASSERT_TRUE(h.StepUntil([] { return !Overlay()->IsActiveSelf(); }, 60));

  SequenceManager& sequence = SequenceManager::Instance();
  EXPECT_EQ(sequence.PrevSceneName(), SceneName::Boot);
  ASSERT_NE(sequence.CurrentScene(), nullptr);
  EXPECT_EQ(sequence.CurrentScene()->GetSceneName(), SceneName::MainGame);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Boot"), nullptr);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

// Without the consent hook the boot would otherwise stay on its screen for good.
TEST(BootSequenceTest, AMissingConsentHookIsLoggedAndTheBootGoesOn) {
  testing_support::ContentFixture content;
  for (const char* file : {"scenes/Boot.json", "scenes/MainGame.json", "resources/TransitionManager.json",
                           "resources/KQ.Basic.Config.json"}) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
    std::stringstream text;
    text << in.rdbuf();
    content.Write(file, text.str());
  }
  EngineHarness h({content.root()});
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("Boot"));
  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 120));
  EXPECT_TRUE(h.log().Contains("no tracking-consent hook", engine::LogLevel::Error));
}

// Content typos show up as loader errors: every file this module owns must load cleanly.
TEST(BootSequenceTest, OwnContentLoadsWithoutErrors) {
  EngineHarness h;
  RegisterGameComponents();
  for (const char* scene : {"MainGame", "MainGameUi"}) EXPECT_TRUE(h.LoadScene(scene)) << scene;
  for (const char* name : {"TransitionManager", "ATTManager", "LoadingView"}) {
    auto tmpl = engine::Resources::LoadTemplate(name);
    ASSERT_NE(tmpl, nullptr) << name;
    EXPECT_NE(engine::Instantiate(*tmpl), nullptr) << name;
  }
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace Vorn
