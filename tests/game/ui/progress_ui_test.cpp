// The stage progress bar: the two stage numbers and the fill, never emptier than 1 - barRange.
#include "game/ui/progress_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/text.h"
#include "game/game_components.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

// Builds a progress bar from a JSON template and checks the numbers and the fill that it shows.
// Initialize activates the bar and writes the stage and the one after it; SetBarValue then maps a
// share of the stage to the fill.
TEST(ProgressUITest, ShowsTheStagesAndFillsFromTheRestOfTheRange) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  // The root starts inactive, so the later IsActiveSelf check proves that Initialize turned it on.
  // The three fields name the children that the component writes to.
  auto t = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Progress", "active": false, "components": [
      {"type": "RectTransform"},
      {"type": "Vorn.ProgressUI", "fields": {"barImage": "Bar", "currentStageText": "Current", "nextStageText": "Next"}}],
      "children": [
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": "filled"}}]},
        {"name": "Current", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})"),
                                      "test");
  engine::GameObject* root = engine::Instantiate(*t);
  ASSERT_NE(root, nullptr);
  auto* progress = root->GetComponent<ProgressUI>();
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(progress->barImage(), nullptr);
  engine::UiImage* bar = progress->barImage();
  engine::Text* current = progress->currentStageText();
  engine::Text* next = progress->nextStageText();
  ASSERT_TRUE(current && next);
  // The template doesn't set barRange, so this is the component's own default, and the fills below
  // depend on it.
  EXPECT_FLOAT_EQ(progress->barRange(), 0.9f);
  progress->Initialize(7);
  EXPECT_TRUE(root->IsActiveSelf());
  EXPECT_EQ(current->GetText(), "7");
  EXPECT_EQ(next->GetText(), "8");

  struct Case {
    float current, all, fill;
    bool asInts;
  };
  // The fill is (1 - 0.9) + 0.9 * current / all: 5 of 10 gives 0.1 + 0.45 = 0.55, and 2.5 of 10
  // gives 0.325. When all is 0 the share counts as 0, so even 3 of 0 stays at 0.1.
  for (const Case c :
       {Case{0, 10, 0.1f, true}, Case{10, 10, 1.0f, true}, Case{5, 10, 0.55f, true}, Case{1, 3, 0.4f, true},
        Case{2.5f, 10, 0.325f, false}, Case{3, 0, 0.1f, true}, Case{0, 0, 0.1f, false}}) {
    // The casts pick the int overload. 1 of 3 must still give 0.4, so it may not divide as
    // integers, which would leave 0.1.
    if (c.asInts)
      progress->SetBarValue(static_cast<int>(c.current), static_cast<int>(c.all));
    else
      progress->SetBarValue(c.current, c.all);
    EXPECT_NEAR(bar->FillAmount(), c.fill, 1e-5f) << c.current << " of " << c.all;
  }
}

}  // namespace
}  // namespace Vorn
