// A broken install: without the scene, template or component the start needs, the program ends
// with an error line instead of waiting for good.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_reset.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/runtime/application.h"
#include "game/flow/boot_scene.h"
#include "game/game_components.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

std::string RealContent(const std::string& file) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Broken {
  const char* name;
  const char* leftOut;    // a file of the real content not copied
  const char* bootScene;  // replaces scenes/Boot.json when set
  const char* message;
};

class BootFailureTest : public ::testing::TestWithParam<Broken> {};

// Regression: the game sat on the dark fade (or the logo) for good and exited 0.
TEST_P(BootFailureTest, EndsTheProgramWithAnErrorLine) {
  const Broken& b = GetParam();
  engine::EngineReset::RunAll();
  ContentFixture content;
  for (const char* file : {"scenes/Boot.json", "scenes/MainGame.json", "resources/TransitionManager.json",
                           "resources/ATTManager.json", "resources/KQ.Basic.Config.json"})
    if (std::string(file) != b.leftOut) content.Write(file, RealContent(file));
  if (b.bootScene) content.Write("scenes/Boot.json", b.bootScene);
  EngineHarness h({content.root()});
  RegisterGameComponents();
  BootScene::RequireInBootScene();
  ASSERT_TRUE(h.LoadScene("Boot"));
  EXPECT_TRUE(h.StepUntil([] { return engine::Application::HasFailed(); }, 240));
  EXPECT_TRUE(h.log().Contains(b.message, engine::LogLevel::Error)) << b.message;
}

INSTANTIATE_TEST_SUITE_P(
    Installs, BootFailureTest,
    ::testing::Values(Broken{"NoMainGame", "scenes/MainGame.json", nullptr, "The game cannot start"},
                      Broken{"NoFadeOverlay", "resources/TransitionManager.json", nullptr, "The game cannot start"},
                      Broken{"NoBootComponent", "", R"({"objects": [{"name": "Logo"}]})", "has no Vorn.BootScene"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BootFailureTest, TheRealContentStartsWithoutFailing) {
  engine::EngineReset::RunAll();
  EngineHarness h;
  RegisterGameComponents();
  BootScene::RequireInBootScene();
  ASSERT_TRUE(h.LoadScene("Boot"));
  ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 120));
  EXPECT_FALSE(engine::Application::HasFailed());
}

}  // namespace
}  // namespace Vorn
