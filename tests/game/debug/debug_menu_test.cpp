// The debug menu: built once from its template, groups that fold, controls that keep the bound
// values in step, reset, the rate-limited fixed buttons, and opening it from the debug options.
#include "game/debug/debug_menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/debug/debug_menu_base.h"
#include "game/debug/debug_menu_button_content.h"
#include "game/debug/debug_menu_header.h"
#include "game/debug/debug_options.h"
#include "game/debug/detail/number_text.h"
#include "game/game_components.h"
#include "platform/console/debug_console.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

// A menu whose contents each test decides; the protected builders are opened up for it.
class TestMenu final : public DebugMenuBase {
 public:
  static std::function<void(TestMenu&)>& Recipe() {
    static std::function<void(TestMenu&)> recipe;
    return recipe;
  }
  std::string TypeName() const override { return "Test.DebugMenu"; }
  using DebugMenuBase::AddBoolContent;
  using DebugMenuBase::AddButtonContent;
  using DebugMenuBase::AddFloatContent;
  using DebugMenuBase::AddGroup;
  using DebugMenuBase::AddIntContent;

 protected:
  void Init() override {
    DebugMenuBase::Init();
    if (Recipe()) Recipe()(*this);
  }
};

std::string ShippedResource(const std::string& name) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/resources/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The real menu templates, a test menu made from the same template with its groups folded, the
// real fade and loading view, and two small scenes.
ContentFixture& WriteContent(ContentFixture& content) {
  for (const char* name : {"DebugMenu", "DebugMenuHeader", "DebugMenuButtonContent", "DebugMenuIntContent",
                           "DebugMenuFloatContent", "DebugMenuBoolContent", "TransitionManager", "LoadingView"})
    content.Write(std::string("resources/") + name + ".json", ShippedResource(name));
  std::string test = Replace(ShippedResource("DebugMenu"), "\"Vorn.DebugMenu\"", "\"Test.DebugMenu\"");
  content.Write("resources/TestMenu.json", Replace(test, "\"isContentExpand\": true", "\"isContentExpand\": false"));
  content.Write("scenes/MainGame.json", R"({"objects": [{"name": "MainGameMarker"}]})");
  content.Write("scenes/Other.json", R"({"objects": [{"name": "OtherMarker"}]})");
  return content;
}

class DebugMenuTest : public ::testing::Test {
 protected:
  DebugMenuTest() : h_({.contentRoot = WriteContent(content_).root(), .renderWidth = 1334, .renderHeight = 750}) {
    RegisterGameComponents();
    engine::ComponentRegistry::Register<TestMenu>("Test.DebugMenu");
    TestMenu::Recipe() = nullptr;
    h_.Step();
  }
  ~DebugMenuTest() override { TestMenu::Recipe() = nullptr; }

  TestMenu* ShowTestMenu(std::function<void(TestMenu&)> recipe) {
    TestMenu::Recipe() = std::move(recipe);
    auto* menu = dynamic_cast<TestMenu*>(DebugMenuBase::Show("TestMenu"));
    h_.Step();
    return menu;
  }

  void Tap(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    const glm::vec2 at = target->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    h_.TouchDown(0, at);
    h_.Step();
    h_.TouchUp(0, at);
    h_.Step();
  }
  void Tap(engine::Component* target) { Tap(target ? &target->GetGameObject() : nullptr); }

  // Types into a field and submits it, one frame each, the way the device delivers them.
  void TypeAndSubmit(engine::InputField* field, const std::string& typed) {
    field->SetText("");
    field->ActivateInputField();
    FrameWith([&] { engine::Input::FeedText(typed); });
    FrameWith([] { engine::Input::FeedSubmit(); });
  }
  void FrameWith(std::function<void()> feed) {
    const int id = engine::FrameHooks::Add(engine::FramePhase::Input, std::move(feed));
    h_.Step();
    engine::FrameHooks::Remove(id);
  }

  static std::vector<engine::GameObject*> Rows(const DebugMenuBase& menu) {
    std::vector<engine::GameObject*> rows;
    for (engine::Transform* child : menu.scrollRect->Content()->GetTransform().Children())
      rows.push_back(&child->GetGameObject());
    return rows;
  }
  static engine::GameObject* Fixed(const DebugMenuBase& menu, const char* which) {
    auto* button = std::string(which) == "close"   ? menu.closeButton
                   : std::string(which) == "reset" ? menu.resetButton
                                                   : menu.bootButton;
    return button ? &button->GetGameObject() : nullptr;
  }

  // Outlives the harness: the menu's last reset, at shutdown, still calls the bound setters.
  std::vector<std::pair<std::string, int>> calls_;
  std::vector<std::vector<int>> edits_;
  ContentFixture content_;
  EngineHarness h_;
};

TEST(DebugMenuNumberTextTest, ParsesOnlyWholeTextsAndFormatsFourDecimals) {
  const struct {
    const char* text;
    std::optional<int> asInt;
    std::optional<float> asFloat;
  } cases[] = {
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"12", 12, 12.0f},
      {" -7 ", -7, -7.0f},
      {"+3", 3, 3.0f},
      {"12abc", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, 1.5f},
      {"2147483648", std::nullopt, 2147483648.0f},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"1e2", std::nullopt, 100.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(detail::ParseInt(c.text), c.asInt) << c.text;
    EXPECT_EQ(detail::ParseFloat(c.text), c.asFloat) << c.text;
  }
  EXPECT_EQ(detail::FormatFixed4(0.0f), "0.0000");
  EXPECT_EQ(detail::FormatFixed4(2.5f), "2.5000");
  EXPECT_EQ(detail::FormatFixed4(-1.23456f), "-1.2346");
}

TEST_F(DebugMenuTest, IntSliderRangeWidensToTheBoundValue) {
  const struct {
    int bound, min, max;
    float expectMin, expectMax;
  } cases[] = {{15, 0, 10, 0, 15}, {-4, 0, 10, -4, 10}, {5, 0, 10, 0, 10}};
  std::vector<DebugMenuIntContent*> controls;
  ShowTestMenu([&](TestMenu& m) {
    const std::string key = m.AddGroup("Ints");
    for (const auto& c : cases)
      controls.push_back(m.AddIntContent(
          key, "value", [v = c.bound] { return v; }, [](int) {}, c.min, c.max));
  });
  ASSERT_EQ(controls.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_NE(controls[i], nullptr);
    const engine::Slider* slider = controls[i]->slider;
    EXPECT_FLOAT_EQ(slider->MinValue(), cases[i].expectMin) << i;
    EXPECT_FLOAT_EQ(slider->MaxValue(), cases[i].expectMax) << i;
    EXPECT_FLOAT_EQ(slider->Value(), static_cast<float>(cases[i].bound)) << i;
    EXPECT_TRUE(slider->UsesWholeNumbers());
    EXPECT_EQ(controls[i]->inputField->GetText(), std::to_string(cases[i].bound));
    EXPECT_EQ(controls[i]->label->GetText(), "  value");
  }
}

TEST_F(DebugMenuTest, EndingAnEditTakesANumberAndPutsBackAnythingElse) {
  const struct {
    int bound;
    const char* typed;
    std::vector<int> setterCalls;  // after the edit, over the next frames
    std::string fieldAfter;
  } cases[] = {
      {7, "abc", {}, "7"},          // letters never reach the number field's value
      {7, "-", {}, "7"},            // a sign alone is no number
      {7, "99999999999", {}, "7"},  // beyond 32 bits
      {7, "12", {12}, "12"},
      {7, "25", {25, 20}, "20"},   // past the slider's end: once as typed, then as the slider holds it
      {20, "25", {25, 20}, "20"},  // the same with the slider at its end already
  };
  edits_.assign(std::size(cases), {});
  std::vector<DebugMenuIntContent*> controls;
  ShowTestMenu([&](TestMenu& m) {
    const std::string key = m.AddGroup("Edits");
    for (size_t i = 0; i < std::size(cases); ++i)
      controls.push_back(m.AddIntContent(
          key, "n", [v = cases[i].bound] { return v; }, [&calls = edits_[i]](int v) { calls.push_back(v); }, 0, 20));
  });
  ASSERT_EQ(controls.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_NE(controls[i], nullptr);
    controls[i]->GetGameObject().SetActive(true);
    ASSERT_EQ(edits_[i], std::vector<int>{cases[i].bound}) << "the watch's first push";
    edits_[i].clear();
    TypeAndSubmit(controls[i]->inputField, cases[i].typed);
    h_.Step(3);
    EXPECT_EQ(edits_[i], cases[i].setterCalls) << cases[i].typed;
    EXPECT_EQ(controls[i]->inputField->GetText(), cases[i].fieldAfter) << cases[i].typed;
    EXPECT_EQ(controls[i]->currentValue, std::stoi(cases[i].fieldAfter));
  }
}

TEST_F(DebugMenuTest, ResetCallsEverySetterWithItsBuildTimeValueInGroupOrder) {
  std::vector<DebugMenuContentBase*> controls;
  auto record = [this](std::string name) { return [this, name](int v) { calls_.emplace_back(name, v); }; };
  TestMenu* menu = ShowTestMenu([&](TestMenu& m) {
    // Groups added Zeta then Alpha, controls interleaved: neither name order nor build order is
    // the group order.
    const std::string zeta = m.AddGroup("Zeta");
    const std::string alpha = m.AddGroup("Alpha");
    controls.push_back(m.AddIntContent(
        zeta, "z1", [] { return 1; }, record("z1"), 0, 10));
    controls.push_back(m.AddIntContent(
        alpha, "a1", [] { return 2; }, record("a1"), 0, 10));
    controls.push_back(m.AddBoolContent(
        zeta, "z2", [] { return true; }, [r = record("z2")](bool v) { r(v ? 1 : 0); }));
    controls.push_back(m.AddFloatContent(
        alpha, "a2", [] { return 0.5f; }, [r = record("a2")](float v) { r(static_cast<int>(v * 10)); }, 0, 1));
  });
  ASSERT_NE(menu, nullptr);
  dynamic_cast<DebugMenuIntContent*>(controls[0])->currentValue = 9;
  dynamic_cast<DebugMenuIntContent*>(controls[1])->currentValue = 8;
  dynamic_cast<DebugMenuBoolContent*>(controls[2])->currentValue = false;
  dynamic_cast<DebugMenuFloatContent*>(controls[3])->currentValue = 0.9f;
  h_.Step();
  calls_.clear();
  Tap(Fixed(*menu, "reset"));
  const std::vector<std::pair<std::string, int>> expected = {{"z1", 1}, {"z2", 1}, {"a1", 2}, {"a2", 5}};
  ASSERT_GE(calls_.size(), expected.size());
  EXPECT_EQ(std::vector(calls_.begin(), calls_.begin() + 4), expected);
  h_.Step(2);
  const std::vector<std::pair<std::string, int>> after(calls_.begin() + 4, calls_.end());
  for (const auto& [name, value] : after)  // the watches echo only the values reset put back
    EXPECT_TRUE(std::find(expected.begin(), expected.end(), std::pair{name, value}) != expected.end()) << name;
  EXPECT_TRUE(menu->IsShown());
}

TEST_F(DebugMenuTest, HeaderFoldsItsGroupByTheFirstControlAndAnEmptyGroupIgnoresIt) {
  std::vector<DebugMenuContentBase*> group;
  TestMenu* menu = ShowTestMenu([&](TestMenu& m) {
    const std::string empty = m.AddGroup("Empty");
    const std::string key = m.AddGroup("Flags");
    for (const char* name : {"f1", "f2", "f3"})
      group.push_back(m.AddBoolContent(
          key, name, [] { return false; }, [](bool) {}));
    (void)empty;
  });
  ASSERT_NE(menu, nullptr);
  const auto rows = Rows(*menu);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0]->GetComponent<DebugMenuHeader>()->label->GetText(), "■Empty");
  EXPECT_EQ(rows[1]->GetComponent<DebugMenuHeader>()->label->GetText(), "■Flags");
  auto shown = [&] {
    std::vector<bool> out;
    for (auto* c : group) out.push_back(c->GetGameObject().IsActiveSelf());
    return out;
  };
  EXPECT_EQ(shown(), std::vector<bool>({false, false, false})) << "isContentExpand is off";

  const struct {
    engine::GameObject* header;
    std::function<void()> before;
    std::vector<bool> after;
  } steps[] = {
      {rows[1], nullptr, {true, true, true}},
      {rows[1], nullptr, {false, false, false}},
      // Mixed: the first control decides, and all follow it.
      {rows[1], [&] { group[2]->GetGameObject().SetActive(true); }, {true, true, true}},
      {rows[1], [&] { group[0]->GetGameObject().SetActive(false); }, {true, true, true}},
      {rows[0], nullptr, {true, true, true}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].before) steps[i].before();
    Tap(steps[i].header);
    EXPECT_EQ(shown(), steps[i].after) << "step " << i;
  }
}

TEST_F(DebugMenuTest, ADuplicateGroupOrAnUnknownKeyIsLoggedAndAddsNothing) {
  DebugMenuIntContent* stray = nullptr;
  TestMenu* menu = ShowTestMenu([&](TestMenu& m) {
    m.AddGroup("Same");
    EXPECT_EQ(m.AddGroup("Same"), "Same");
    stray = m.AddIntContent(
        "Missing", "x", [] { return 0; }, [](int) {}, 0, 1);
  });
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(stray, nullptr);
  EXPECT_EQ(Rows(*menu).size(), 1u);
  EXPECT_EQ(menu->contentGroupDictionary().size(), 1u);
  EXPECT_EQ(h_.log().CountErrors(), 2);
}

TEST_F(DebugMenuTest, CloseAcceptsOneTapPerHalfSecond) {
  const struct {
    int framesBetweenClicks;
    bool secondHides;
  } cases[] = {{8, false}, {29, false}, {30, true}};
  for (const auto& c : cases) {
    DebugMenuBase* menu = DebugMenuBase::Show("DebugMenu");
    ASSERT_NE(menu, nullptr);
    h_.Step(31);  // clear of the previous case's clicks
    Tap(Fixed(*menu, "close"));
    EXPECT_FALSE(menu->IsShown());
    DebugMenuBase::Show("DebugMenu");
    h_.Step(c.framesBetweenClicks - 2);  // a tap's click lands on its second frame
    Tap(Fixed(*menu, "close"));
    EXPECT_EQ(menu->IsShown(), !c.secondHides) << c.framesBetweenClicks;
  }
}

TEST_F(DebugMenuTest, SecondShowShowsTheBuiltMenuAndBuildsNothing) {
  DebugMenuBase* first = DebugMenuBase::Show("DebugMenu");
  ASSERT_NE(first, nullptr);
  h_.Step();
  const size_t rows = Rows(*first).size();
  first->Hide();
  h_.Step();
  EXPECT_FALSE(first->IsShown());
  EXPECT_EQ(DebugMenuBase::Show("DebugMenu"), first);
  h_.Step();
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(engine::FindObjectsOfType<DebugMenu>(true).size(), 1u);
  EXPECT_EQ(Rows(*first).size(), rows);
}

TEST_F(DebugMenuTest, TheGamesMenuShowsItsSampleControls) {
  auto* menu = dynamic_cast<DebugMenu*>(DebugMenuBase::Show("DebugMenu"));
  ASSERT_NE(menu, nullptr);
  h_.Step();
  EXPECT_EQ(h_.log().CountErrors(), 0) << "the templates load cleanly";
  const auto rows = Rows(*menu);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->GetComponent<DebugMenuHeader>()->label->GetText(), "■グループ名");
  const char* labels[] = {"  bool値", "  float値", "  ボタン"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i + 1]->GetComponent<DebugMenuContentBase>()->label->GetText(), labels[i]);
  auto* number = rows[2]->GetComponent<DebugMenuFloatContent>();
  EXPECT_FLOAT_EQ(number->slider->MinValue(), 0.0f);
  EXPECT_FLOAT_EQ(number->slider->MaxValue(), 10.0f);
  EXPECT_EQ(number->inputField->GetText(), "0.0000");

  Tap(rows[1]);  // the whole flag row is the toggle
  h_.Step();
  EXPECT_TRUE(menu->boolValue());
  TypeAndSubmit(number->inputField, "2.5");
  h_.Step();
  EXPECT_FLOAT_EQ(menu->floatValue(), 2.5f);
  EXPECT_EQ(number->inputField->GetText(), "2.5000");
  Tap(rows[3]);
  EXPECT_TRUE(h_.log().Contains("ボタン押しました。"));
}

TEST_F(DebugMenuTest, BootChangesToTheMainGameAndTheMenuSurvivesTheChange) {
  auto* menu = dynamic_cast<DebugMenu*>(DebugMenuBase::Show("DebugMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(h_.LoadScene("Other"));
  ASSERT_EQ(DebugMenuBase::Instance(), menu) << "kept across a scene load";
  EXPECT_TRUE(menu->IsShown());
  auto* flag = Rows(*menu)[1]->GetComponent<DebugMenuBoolContent>();
  flag->currentValue = true;
  h_.Step();
  Tap(Fixed(*menu, "boot"));
  EXPECT_FALSE(menu->IsShown());
  EXPECT_TRUE(h_.StepUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "MainGame"; }, 300));
  EXPECT_NE(engine::FindGameObject("MainGameMarker"), nullptr);
  EXPECT_EQ(DebugMenuBase::Instance(), menu);
  EXPECT_TRUE(menu->boolValue()) << "edits stay until reset";
}

TEST_F(DebugMenuTest, DestroyingTheMenuPutsEveryBoundValueBack) {
  int a = 3;
  bool b = false;
  TestMenu* menu = ShowTestMenu([&](TestMenu& m) {
    const std::string key = m.AddGroup("Values");
    m.AddIntContent(
        key, "a", [&] { return a; }, [&](int v) { a = v; }, 0, 10);
    m.AddBoolContent(
        key, "b", [&] { return b; }, [&](bool v) { b = v; });
  });
  ASSERT_NE(menu, nullptr);
  const auto& list = *menu->FindGroup("Values");
  dynamic_cast<DebugMenuIntContent*>(list[0].Get())->currentValue = 8;
  dynamic_cast<DebugMenuBoolContent*>(list[1].Get())->currentValue = true;
  h_.Step();
  ASSERT_EQ(a, 8);
  ASSERT_TRUE(b);
  engine::Destroy(&menu->GetGameObject());
  h_.Step();
  EXPECT_EQ(DebugMenuBase::Instance(), nullptr);
  EXPECT_EQ(a, 3);
  EXPECT_FALSE(b);
}

TEST_F(DebugMenuTest, OpenDebugMenuOptionShowsTheMenuAndHidesTheConsolePanel) {
  platform::console::DebugConsole::Initialize();
  platform::console::DebugConsole::ShowPanel();
  ASSERT_TRUE(platform::console::DebugConsole::IsPanelShown());
  std::optional<platform::console::OptionEntry> open;
  for (auto& entry : DebugOptions::Current()->Properties())
    if (entry.name == "OpenDebugMenu") open = entry;
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->displayName, "デバッグメニュー");
  std::get<platform::console::ActionOption>(open->kind).run();
  h_.Step();
  ASSERT_NE(DebugMenuBase::Instance(), nullptr);
  EXPECT_TRUE(DebugMenuBase::Instance()->IsShown());
  EXPECT_FALSE(platform::console::DebugConsole::IsPanelShown());
}

}  // namespace
}  // namespace Vorn
