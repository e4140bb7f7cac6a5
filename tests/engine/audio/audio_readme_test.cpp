// The JSON example of engine/audio/README.md loads as written and plays on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "tests/support/engine_harness.h"

namespace {

std::vector<std::string> JsonBlocks(const std::string& markdown) {
  std::vector<std::string> out;
  const std::string open = "```json\n", close = "```";
  for (size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
    at += open.size();
    size_t end = markdown.find(close, at);
    out.push_back(markdown.substr(at, end - at));
    at = end;
  }
  return out;
}

TEST(AudioReadme, ExamplesLoadAndTheMusicPlaysOnAwake) {
  testing_support::EngineHarness h;
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/engine/audio/README.md");
  std::stringstream text;
  text << in.rdbuf();
  auto blocks = JsonBlocks(text.str());
  ASSERT_FALSE(blocks.empty());
  for (const auto& block : blocks) {
    auto t = engine::Template::FromJson(nlohmann::json::parse(block), "engine/audio/README.md");
    engine::GameObject* go = engine::Instantiate(*t);
    ASSERT_NE(go, nullptr) << block;
    auto* source = go->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    h.Step();
    EXPECT_TRUE(source->IsPlaying()) << "playOnAwake, once the clip has arrived";
  }
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
