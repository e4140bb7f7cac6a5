// The console by touch: the trigger opens the panel, rows follow and drive their options.
#include "platform/console/debug_console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "tests/support/engine_harness.h"

namespace platform::console {
namespace {

struct Sample final : OptionsContainer {
  int level = 5;
  bool finger = false;
  int runs = 0;
  std::vector<OptionEntry> Properties() override {
    return {
        {"Level", "ステージ", IntOption{1, 999, 1, [this] { return level; }, [this](int v) { level = v; }}},
        {"Finger", "指を表示", BoolOption{[this] { return finger; }, [this](bool v) { finger = v; }}},
        {"Run", "実行", ActionOption{[this] { ++runs; }}},
    };
  }
};

IntOption Range(int min, int max, int step) {
  IntOption option;
  option.min = min;
  option.max = max;
  option.step = step;
  return option;
}

struct AcceptCase {
  IntOption option;
  int wanted;
  int accepted;
};

class AcceptedValueTest : public ::testing::TestWithParam<AcceptCase> {};
TEST_P(AcceptedValueTest, ClampsAndSnaps) {
  EXPECT_EQ(AcceptedValue(GetParam().option, GetParam().wanted), GetParam().accepted);
}
INSTANTIATE_TEST_SUITE_P(Cases, AcceptedValueTest,
                         ::testing::Values(AcceptCase{Range(1, 999, 1), 0, 1}, AcceptCase{Range(1, 999, 1), 1000, 999},
                                           AcceptCase{Range(1, 999, 1), 5, 5}, AcceptCase{Range(0, 100, 10), 44, 40},
                                           AcceptCase{Range(0, 100, 10), 45, 50}, AcceptCase{Range(0, 95, 10), 95, 90},
                                           AcceptCase{Range(0, 10, 0), 3, 3}));

class DebugConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    DebugConsole::Initialize();
    DebugConsole::Register(sample);
    h.Step(2);
  }
  glm::vec2 Centre(const std::string& path) {
    engine::Transform* t = DebugConsole::Root()->GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center() : glm::vec2{};
  }
  void Tap(glm::vec2 at) {
    h.TouchDown(1, at);
    h.Step();
    h.TouchUp(1, at);
    h.Step(2);
  }
  static constexpr const char* kRows = "DebugConsolePanel/Window/List/Content/";
  // A phone-sized window.
  testing_support::EngineHarness h{{{}, 667, 375}};
  std::shared_ptr<Sample> sample = std::make_shared<Sample>();
};

TEST_F(DebugConsoleTest, TheTriggerOpensThePanelAndItsRowsWorkByTouch) {
  EXPECT_FALSE(DebugConsole::IsPanelShown());
  const glm::vec2 trigger = Centre("DebugConsoleTriggerCanvas/DebugConsoleTrigger");
  EXPECT_LT(trigger.x, 100);
  EXPECT_GT(trigger.y, 375 - 100);
  Tap(trigger);
  ASSERT_TRUE(DebugConsole::IsPanelShown());
  Tap(Centre(std::string(kRows) + "Option:Level/Plus"));
  EXPECT_EQ(sample->level, 6);
  Tap(Centre(std::string(kRows) + "Option:Level/Minus"));
  Tap(Centre(std::string(kRows) + "Option:Level/Minus"));
  EXPECT_EQ(sample->level, 4);
  Tap(Centre(std::string(kRows) + "Option:Finger/Toggle"));
  EXPECT_TRUE(sample->finger);
  Tap(Centre(std::string(kRows) + "Option:Run"));
  EXPECT_EQ(sample->runs, 1);
  if (const char* dir = std::getenv("VORN_SHOT_DIR")) h.Screenshot(std::string(dir) + "/console_panel.png");
  Tap(Centre("DebugConsolePanel/Window/Close"));
  EXPECT_FALSE(DebugConsole::IsPanelShown());
}

TEST_F(DebugConsoleTest, RowsFollowValuesTheGameChangesAndTheRangeHoldsAtTheEnds) {
  DebugConsole::ShowPanel();
  h.Step();
  sample->finger = true;
  sample->level = 1;
  h.Step();
  auto* toggle = DebugConsole::Root()->GetTransform().Find(std::string(kRows) + "Option:Finger/Toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->GetGameObject().GetComponent<engine::Toggle>()->IsOn());
  Tap(Centre(std::string(kRows) + "Option:Level/Minus"));
  EXPECT_EQ(sample->level, 1) << "below the range is refused";
}

TEST_F(DebugConsoleTest, InitializeTwiceBuildsOneConsole) {
  engine::GameObject* root = DebugConsole::Root();
  DebugConsole::Initialize();
  DebugConsole::Register(sample);
  EXPECT_EQ(DebugConsole::Root(), root);
  EXPECT_EQ(DebugConsole::Containers().size(), 1u);
}

}  // namespace
}  // namespace platform::console
