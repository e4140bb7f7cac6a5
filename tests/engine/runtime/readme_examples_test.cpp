// The examples in content/README.md work as written: a newcomer copies them first.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/runtime/touch_script.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

// The ```json blocks of a Markdown file, in order.
std::vector<std::string> JsonBlocks(const std::string& file) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/" + file);
  std::vector<std::string> blocks;
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line.rfind("```json", 0) == 0) {
      inside = true;
      block.clear();
    } else if (inside && line.rfind("```", 0) == 0) {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      block += line + "\n";
    }
  }
  return blocks;
}

// Regression: the scene example used a field the shape renderer does not read and had no camera.
TEST(ReadmeExamplesTest, TheSceneExampleLoadsWithoutAnError) {
  auto blocks = JsonBlocks("content/README.md");
  ASSERT_GE(blocks.size(), 2u);
  testing_support::ContentFixture content;
  content.Write("scenes/Example.json", blocks[0]);
  testing_support::EngineHarness h({.contentRoot = content.root(), .renderWidth = 320, .renderHeight = 180});
  ASSERT_TRUE(h.LoadScene("Example"));
  h.Step();
  EXPECT_EQ(h.log().CountErrors(), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->AllObjects().size(), 4u);
}

TEST(ReadmeExamplesTest, TheTouchScriptExampleParses) {
  auto blocks = JsonBlocks("content/README.md");
  ASSERT_GE(blocks.size(), 2u);
  std::string error;
  EXPECT_TRUE(engine::TouchScript::Parse(blocks[1], &error)) << error;
}

}  // namespace
