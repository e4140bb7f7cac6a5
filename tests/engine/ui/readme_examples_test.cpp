// Every JSON example in engine/ui/README.md loads without an error, so the field docs cannot drift.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/canvas.h"
#include "tests/support/engine_harness.h"

namespace {

std::vector<std::string> JsonBlocks(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::vector<std::string> out;
  const std::string open = "```json\n", close = "```";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    size_t end = text.find(close, at);
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

TEST(UiReadme, EveryJsonExampleLoadsCleanly) {
  testing_support::EngineHarness h;
  auto blocks = JsonBlocks(std::filesystem::path(VORN_SOURCE_DIR) / "engine/ui/README.md");
  ASSERT_GE(blocks.size(), 2u);
  for (const std::string& block : blocks) {
    auto json = nlohmann::json::parse(block, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << block;
    auto t = engine::Template::FromJson(std::move(json), "README.md");
    engine::GameObject* go = engine::Instantiate(*t);
    ASSERT_NE(go, nullptr) << block;
    EXPECT_NE(go->GetComponent<engine::Canvas>(), nullptr);
  }
  h.Step();
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
