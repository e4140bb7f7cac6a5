// The panels driven as a window is: typed text is kept however the field loses the keyboard, a
// number types after one click and only a drag on its label changes it, the Open list scrolls.
#include <gtest/gtest.h>

#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/render/render_device.h"
#include "game/editor/detail/editor_fields.h"
#include "tests/game/editor/editor_env.h"
#include "tests/game/editor/editor_window.h"

namespace Vorn::editor_test {
namespace {

StageEditorSession& S() { return StageEditorSession::Instance(); }

using Keys = std::vector<engine::KeyEvent>;
const Keys kSelectAll = {{"left ctrl", true}, {"a", true}, {"a", false}, {"left ctrl", false}};

class EditorFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyWholeContent(env);
    h = std::make_unique<testing_support::EngineHarness>(testing_support::HarnessOptions{env.root(), 1334, 750});
    RegisterGameComponents();
    RegisterEditorComponents();
    host = std::make_unique<engine::GuiHost>(*h->device());
    w = std::make_unique<EditorWindow>(*h);
    scene = w->Open("Stage004");
    ASSERT_NE(scene, nullptr);
    h->Step(2);  // the panels are laid out
  }
  void TearDown() override {
    w.reset();
    scene = nullptr;
    host.reset();
  }
  glm::vec2 Field(const std::string& label) const {
    auto p = scene->FieldPoint(label);
    EXPECT_TRUE(p.has_value()) << label;
    return p.value_or(glm::vec2(0.0f));
  }
  glm::vec2 Label(const std::string& label) const {
    auto p = scene->FieldLabelPoint(label);
    EXPECT_TRUE(p.has_value()) << label;
    return p.value_or(glm::vec2(0.0f));
  }

  EditorEnv env;
  std::unique_ptr<testing_support::EngineHarness> h;
  std::unique_ptr<engine::GuiHost> host;
  std::unique_ptr<EditorWindow> w;
  StageEditorScene* scene = nullptr;
};

// Regression: the comment was kept only on Enter; Tab or a click elsewhere threw it away, and a
// quick Backspace tap (down and up within one frame) was never seen.
TEST_F(EditorFieldsTest, TypedTextIsKeptHoweverTheFieldLosesTheKeyboard) {
  const std::string before = S().document().Master().Comment();
  struct Case {
    const char* how;
    std::function<void()> leave;
    bool kept;
    bool keyboardAfter;  // the keyboard went on to another field
  };
  const Case cases[] = {
      {"enter", [&] { w->Key("return"); }, true, false},
      {"tab", [&] { w->Key("tab"); }, true, true},
      {"a click on the plane",
       [&] {
         w->Tap({700.0f, 600.0f});
       },
       true, false},
      {"a click on another field", [&] { w->Tap(Field("Resource")); }, true, true},
      {"escape", [&] { w->Key("escape"); }, false, false},
  };
  for (const Case& c : cases) {
    w->Tap(Field("Comment"));
    ASSERT_TRUE(engine::Gui::WantsKeyboard()) << c.how;
    w->Keys(kSelectAll);
    w->Type("ropes over the gap!");
    w->Key("backspace");
    h->Step(2);
    c.leave();
    h->Step(3);
    EXPECT_EQ(S().document().Master().Comment(), c.kept ? "ropes over the gap" : before) << c.how;
    EXPECT_EQ(engine::Gui::WantsKeyboard(), c.keyboardAfter) << c.how;
    if (c.keyboardAfter) w->Key("escape");
    while (S().editor().CanUndo()) S().editor().Undo();
    h->Step(2);
  }
}

// A name being typed when another item is clicked on the plane goes to the item it was typed
// for, not to the one selected now (the two show the same field).
TEST_F(EditorFieldsTest, ANameTypedWhenTheSelectionMovesOnRenamesTheItemItWasTypedFor) {
  const StageItemRef pin1{StageItemKind::Pin, "Pin1"}, pin2{StageItemKind::Pin, "Pin2"};
  S().selection() = pin2;
  h->Step(2);
  w->Tap(Field("Name"));
  w->Keys(kSelectAll);
  w->Type("Hook");
  w->Tap(scene->StageToScreen(S().document().Item(pin1)->position));
  h->Step(2);
  EXPECT_EQ(S().selection(), std::optional<StageItemRef>(pin1));
  EXPECT_TRUE(S().document().Has({StageItemKind::Pin, "Hook"}));
  EXPECT_FALSE(S().document().Has(pin2));
  EXPECT_TRUE(S().document().Has(pin1));
}

TEST_F(EditorFieldsTest, ANumberTypesAfterOneClickAndOnlyItsLabelScrubs) {
  const float budget = S().document().Numbers().maxRopeLength;
  // One click and the field takes the keyboard, its text selected: typing replaces it.
  w->Tap(Field("Rope budget"));
  ASSERT_TRUE(engine::Gui::WantsKeyboard());
  w->Type("12.5");
  w->Key("return");
  h->Step(2);
  EXPECT_FLOAT_EQ(S().document().Numbers().maxRopeLength, 12.5f);
  S().editor().Undo();
  h->Step(2);
  // A drag across the field selects text; the value stays.
  w->Drag(Field("Rope budget"), Field("Rope budget") + glm::vec2(60.0f, 0.0f));
  w->Key("return");
  h->Step(2);
  EXPECT_FLOAT_EQ(S().document().Numbers().maxRopeLength, budget);
  EXPECT_FALSE(S().editor().CanUndo());
  // A drag on the label scrubs, as one undo step.
  w->Drag(Label("Rope budget"), Label("Rope budget") + glm::vec2(100.0f, 0.0f));
  EXPECT_NEAR(S().document().Numbers().maxRopeLength, budget + 100.0f * 0.05f, 0.01f);
  ASSERT_TRUE(S().editor().Undo());
  EXPECT_FLOAT_EQ(S().document().Numbers().maxRopeLength, budget);
  EXPECT_FALSE(S().editor().CanUndo());
}

// The Open list used to run off the window: it scrolls to its last stage, and a row opens it.
TEST_F(EditorFieldsTest, TheOpenListScrollsToItsLastStageAndARowOpensIt) {
  w->Tap(Field("Open"));
  h->Step();
  const auto first = scene->FieldPoint("open Stage001");
  ASSERT_TRUE(first.has_value()) << "the list did not open";
  const std::string last = S().Catalogue().Entries().back().name;
  ASSERT_NE(last, "Stage004");
  EXPECT_FALSE(scene->FieldPoint("open " + last).has_value()) << "every row fits: nothing to scroll";
  for (int i = 0; i < 60 && !scene->FieldPoint("open " + last); ++i) w->Scroll(*first, -2.0f);
  w->Scroll(*first, -4.0f);  // the last row well inside the list
  const auto row = scene->FieldPoint("open " + last);
  ASSERT_TRUE(row.has_value()) << "the list does not scroll to " << last;
  EXPECT_FALSE(scene->FieldPoint("open Stage001").has_value());
  w->Tap(*row);
  h->Step(2);
  EXPECT_EQ(S().document().Master().ResourceName(), last);
  EXPECT_FALSE(scene->FieldPoint("open " + last).has_value()) << "the list stays open";
}

TEST(EditorNumberField, TypedTextParsesWithinItsRange) {
  const detail::NumberSetup setup{0.1f, 0.5f, 100.0f, "%.1fm"};
  const detail::NumberSetup whole{0.1f, 1.0f, 99.0f, "%.0f", true};
  struct Case {
    const char* text;
    const detail::NumberSetup& setup;
    std::optional<float> want;
  };
  const Case cases[] = {
      {"12.5", setup, 12.5f},    {" 9.0m", setup, 9.0f},       {"0.2", setup, std::nullopt}, {"12x", setup, std::nullopt},
      {"", setup, std::nullopt}, {"nan", setup, std::nullopt}, {"3.6", whole, 4.0f},        {"0.4", whole, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::ParseNumberField(c.text, c.setup), c.want) << c.text;
}

}  // namespace
}  // namespace Vorn::editor_test
