// Animatable properties registered by a module: one call makes a name usable in track data.
#include "engine/anim/anim_property.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_components.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/render/render_components.h"
#include "engine/render/shape_renderer.h"
#include "tests/support/log_capture.h"

namespace {

using engine::AnimKey;
using engine::AnimProperties;
using engine::AnimValueKind;
using engine::GameObject;
using nlohmann::json;

class AnimPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Init();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::Time::Reset();
  }
  void TearDown() override { engine::SceneManager::Shutdown(); }

  static GameObject* Make(const char* states) {
    json root = {
        {"name", "Tinted"},
        {"components",
         {{{"type", "ShapeRenderer"}}, {{"type", "Animator"}, {"fields", {{"states", json::parse(states)}}}}}}};
    return engine::Instantiate(*engine::Template::FromJson(std::move(root), "tinted.json"));
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Time::BeginFrame(1.0 / 60.0);
      engine::FrameHooks::Run(engine::FramePhase::Update);
    }
  }
};

// The way the UI toolkit adds its colour: a kind and what a value does to the target.
TEST_F(AnimPropertyTest, ARegisteredColourIsReadFromFilesAndBlendedPerChannel) {
  AnimProperties::Register("test.tint", AnimValueKind::Color, [](GameObject& go, const AnimKey& key) {
    auto* shape = go.GetComponent<engine::ShapeRenderer>();
    if (!shape) return false;
    shape->SetColor({key.value.r, key.value.g, key.value.b, key.value.a});
    return true;
  });
  GameObject* go = Make(R"([{"name": "Glow", "length": 1,
      "tracks": [{"property": "test.tint", "keys": [[0, "#000000"], [1, [1, 0.5, 0, 1]]]}]}])");
  ASSERT_NE(go, nullptr);
  Frames(31);  // 0.5 s into the state
  const engine::Color c = go->GetComponent<engine::ShapeRenderer>()->GetColor();
  EXPECT_NEAR(c.r, 0.5f, 0.02f);
  EXPECT_NEAR(c.g, 0.25f, 0.02f);
  EXPECT_NEAR(c.b, 0.0f, 0.02f);
  EXPECT_NEAR(c.a, 1.0f, 0.02f);
}

TEST_F(AnimPropertyTest, AValueOfTheWrongKindRejectsTheObjectNamingTheProperty) {
  AnimProperties::Register("test.amount", AnimValueKind::Number, [](GameObject&, const AnimKey&) { return true; });
  testing_support::LogCapture log;
  EXPECT_EQ(Make(R"([{"name": "A", "length": 1,
      "tracks": [{"property": "test.amount", "keys": [[0, "full"]]}]}])"),
            nullptr);
  EXPECT_TRUE(log.Contains("a test.amount value must be a number", engine::LogLevel::Error));
}

TEST_F(AnimPropertyTest, AnUnregisteredNameListsTheKnownOnes) {
  testing_support::LogCapture log;
  EXPECT_EQ(Make(R"([{"name": "A", "length": 1, "tracks": [{"property": "glow", "keys": [[0, 1]]}]}])"), nullptr);
  EXPECT_TRUE(log.Contains("unknown property 'glow'", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("alpha", engine::LogLevel::Error)) << "render's own properties are offered";
}

// A target without what the property drives is told once, not every frame.
TEST_F(AnimPropertyTest, ATargetThePropertyCannotDriveIsReportedOnce) {
  testing_support::LogCapture log;
  GameObject* go = Make(R"([{"name": "A", "length": 1, "loop": true,
      "tracks": [{"property": "sprite", "keys": [[0, "Pin"]]}]}])");
  ASSERT_NE(go, nullptr);
  Frames(5);
  EXPECT_TRUE(log.Contains("has nothing for 'sprite' to animate", engine::LogLevel::Error));
  EXPECT_LE(log.CountErrors(), 1);
}

}  // namespace
