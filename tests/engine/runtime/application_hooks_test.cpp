// Functions registered for "application loaded" run in order before the first scene opens.
#include "engine/runtime/application_hooks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/runtime/application.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

class ApplicationHooksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const char* n : {"first", "second", "broken"}) engine::ApplicationHooks::Remove(n);
  }
};

TEST_F(ApplicationHooksTest, RunBeforeTheFirstSceneInOrderAndSurviveAThrowingOne) {
  std::vector<std::string> seen;
  engine::SceneManager::RegisterBuilder("HooksProbe", [&](engine::Scene&) { seen.push_back("scene"); });
  engine::ApplicationHooks::OnLoaded("first", [&] { seen.push_back("first"); });
  engine::ApplicationHooks::OnLoaded("broken", [] { throw std::runtime_error("no server"); });
  engine::ApplicationHooks::OnLoaded("second", [&] { seen.push_back("second"); });
  engine::ApplicationHooks::OnLoaded("first", [&] { seen.push_back("first again"); });  // replaces
  testing_support::LogCapture log;
  testing_support::TempDir data;
  engine::CommandLine options;
  options.headless = true;
  options.frames = 2;
  options.scene = "HooksProbe";
  options.dataDir = data.path().string();
  EXPECT_EQ(engine::Application::Run(options, {}), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"first again", "second", "scene"}));
  EXPECT_TRUE(log.Contains("'broken'", engine::LogLevel::Error));
  EXPECT_TRUE(engine::ApplicationHooks::Remove("second"));
  EXPECT_FALSE(engine::ApplicationHooks::Remove("second"));
}

}  // namespace
