// Touch scripts for headless runs: parsing errors and playback.
#include "engine/runtime/touch_script.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

TEST(TouchScriptTest, RejectsMalformedScriptsWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"[", "not valid JSON"},
      {R"({"touches": []})", "\"frames\""},
      {R"({"frames": [{"touches": []}]})", "\"frame\""},
      {R"({"frames": [{"frame": 1, "touches": [{"phase": "hover", "x": 1, "y": 1}]}]})", "unknown phase 'hover'"},
      {R"({"frames": [{"frame": 1, "touches": [{"phase": "began", "x": 1}]}]})", "\"y\""},
      {R"({"frames": [{"frame": 1, "drag": {"from": [0, 0]}}]})", "drag"},
      // Regression: a non-integer id used to escape as a JSON type error and end the program.
      {R"({"frames": [{"frame": 1, "touches": [{"id": "a", "phase": "began", "x": 1, "y": 1}]}]})", "\"id\""},
      {R"({"frames": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 1000000000}}]})", "\"frames\""},
      // Regression: a drag near the largest frame number overflowed its last frame.
      {R"({"frames": [{"frame": 9223372036854775806, "drag": {"from": [0, 0], "to": [1, 1]}}]})", "\"frame\" in"},
      {R"({"frames": [{"frame": 999999999, "drag": {"from": [0, 0], "to": [1, 1], "frames": 5}}]})", "\"frame\" in"},
      {R"({"frames": [{"frame": 18446744073709551615, "touches": []}]})", "\"frame\" in"},
      {R"({"frames": [{"frame": -1, "touches": []}]})", "\"frame\" in"},
      {R"({"frames": [{"frame": 1, "touches": [{"id": 4294967296, "phase": "began", "x": 1, "y": 1}]}]})", "\"id\""},
      {R"({"frames": [{"frame": 1, "touches": [{"phase": "began", "x": 1e300, "y": 1}]}]})", "\"x\""},
  };
  for (auto& c : cases) {
    const auto parsed = TouchScript::Parse(c.text);
    EXPECT_FALSE(parsed) << c.text;
    EXPECT_NE(parsed.ErrorText().find(c.reason), std::string::npos) << c.text << " -> " << parsed.ErrorText();
  }
}

TEST(TouchScriptTest, DragExpandsIntoBeganMovesAndEnded) {
  auto s = TouchScript::Parse(
      R"({"frames": [{"frame": 2, "drag": {"id": 1, "from": [0, 0], "to": [40, 0], "frames": 4}}]})");
  ASSERT_TRUE(s) << s.ErrorText();
  EXPECT_EQ(s->LastFrame(), 7);
  testing_support::EngineHarness h;
  std::vector<TouchPhase> phases;
  std::vector<float> xs;
  for (long f = 0; f <= 8; ++f) {
    Input::BeginFrame();
    s->Feed(f);
    if (Input::TouchCount()) {
      phases.push_back(Input::GetTouch(0).phase);
      xs.push_back(Input::GetTouch(0).position.x);
    }
  }
  ASSERT_EQ(phases.size(), 6u);
  EXPECT_EQ(phases.front(), TouchPhase::Began);
  EXPECT_EQ(phases[1], TouchPhase::Moved);
  EXPECT_EQ(phases.back(), TouchPhase::Ended);
  EXPECT_FLOAT_EQ(xs[4], 40.0f);
}

}  // namespace
