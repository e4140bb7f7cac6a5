// Every JSON example in the repository's Markdown loads as what it shows (a scene, an object, a
// component, a touch script) with no error, so field docs cannot drift from the code that reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/runtime/touch_script.h"
#include "engine/samples/samples.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Example {
  std::string where;  // "engine/rope/README.md:42"
  std::string text;
};

std::vector<Example> JsonExamples() {
  std::vector<Example> out;
  const fs::path root = VORN_SOURCE_DIR;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == "build" || name.starts_with("."))) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != ".md") continue;
    std::ifstream in(it->path());
    std::string line, block;
    int lineNo = 0, start = 0;
    bool inside = false;
    while (std::getline(in, line)) {
      ++lineNo;
      if (!inside && line.starts_with("```json")) {
        inside = true;
        start = lineNo;
        block.clear();
      } else if (inside && line.starts_with("```")) {
        inside = false;
        out.push_back({fs::relative(it->path(), root).string() + ":" + std::to_string(start), block});
      } else if (inside) {
        block += line + "\n";
      }
    }
  }
  return out;
}

// Loads one example as what its shape says it is; "" when it loaded cleanly, else why not.
std::string Load(const Example& e, testing_support::EngineHarness& h) {
  json doc = json::parse(e.text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return "not a JSON object";
  if (doc.contains("frames")) {
    const auto parsed = engine::TouchScript::Parse(e.text);
    return parsed ? std::string() : "touch script: " + parsed.ErrorText();
  }
  json node;
  if (doc.contains("objects"))
    node = {{"name", "Example"}, {"children", doc["objects"]}};  // a scene: paths start at its root
  else if (doc.contains("type"))
    node = {{"name", "Example"}, {"components", json::array({doc})}};  // one component
  else if (doc.contains("name"))
    node = doc;  // an object with its components and children
  else
    return "neither a scene, an object, a component nor a touch script";
  h.log().Clear();
  engine::GameObject* go = engine::Instantiate(*engine::Template::FromJson(std::move(node), e.where));
  if (!go || h.log().CountErrors() > 0)
    return h.log().lines().empty() ? "not instantiated" : h.log().lines().back().text;
  return {};
}

TEST(ReadmeExamplesTest, EveryJsonExampleLoadsWithoutAnError) {
  // Module READMEs show their sandbox components too.
  engine::samples::RegisterSamples();
  testing_support::EngineHarness h;
  const auto examples = JsonExamples();
  ASSERT_FALSE(examples.empty()) << "no ```json blocks found under " << VORN_SOURCE_DIR;
  for (const Example& e : examples) EXPECT_EQ(Load(e, h), "") << e.where;
}

// Regression: the scene example used a field the shape renderer does not read and had no camera.
// Loaded as the scene file it shows, not only as objects.
TEST(ReadmeExamplesTest, TheContentGuideSceneLoadsAsAScene) {
  const auto examples = JsonExamples();
  auto it = std::find_if(examples.begin(), examples.end(), [](const Example& e) {
    return e.where.starts_with("content/README.md") && e.text.find("\"objects\"") != std::string::npos;
  });
  ASSERT_NE(it, examples.end());
  testing_support::ContentFixture content;
  content.Write("scenes/Example.json", it->text);
  testing_support::EngineHarness h({.contentRoot = content.root(), .renderWidth = 320, .renderHeight = 180});
  ASSERT_TRUE(h.LoadScene("Example"));
  h.Step();
  EXPECT_EQ(h.log().CountErrors(), 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->AllObjects().size(), 4u);
}

}  // namespace
