// The banner strip's height and scaler match, and the version label in and out of debug mode.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/basic_config.h"
#include "framework/core/plugin_manager.h"
#include "game/ui/banner_area_canvas.h"
#include "game/ui/build_version_text.h"
#include "platform/screen/fixed_safe_area.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

struct StripCase {
  const char* name;
  glm::vec2 screen;
  platform::PixelRect safe;
  bool phone;
  float expectedHeight;
  float expectedMatch;
  glm::vec2 reference{1334, 750};
};

class BannerAreaCanvasTest : public ::testing::TestWithParam<StripCase> {
 protected:
  testing_support::EngineHarness h;
};

TEST_P(BannerAreaCanvasTest, SizesTheStripAndPicksTheMatch) {
  const StripCase& c = GetParam();
  platform::SafeAreaProvider::Install(std::make_shared<platform::FixedSafeArea>(c.screen, c.safe, c.phone));
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->SetMatchWidthOrHeight(0.5f);
  scaler->SetReferenceResolution(c.reference);
  auto* strip =
      engine::GameObject::Create("BannerArea", &canvas->GetTransform())->AddComponent<engine::RectTransform>();
  strip->SetSizeDelta({321, 10});
  // Fields are in place before the component wakes, as a scene file gives them.
  canvas->SetActive(false);
  auto* banner = canvas->AddComponent<BannerAreaCanvas>();
  banner->bannerAreaImageTr = strip;
  canvas->SetActive(true);
  EXPECT_FLOAT_EQ(strip->SizeDelta().x, 321.0f);
  EXPECT_FLOAT_EQ(strip->SizeDelta().y, c.expectedHeight);
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.expectedMatch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerAreaCanvasTest,
    ::testing::Values(
        // A landscape reference: wider screens match the height, squarer and portrait ones the
        // width, so the gauge and the level pill never meet on a 4:3 screen.
        StripCase{"LandscapeExactlyReferenceMatchesWidth", {1334, 750}, {0, 0, 1334, 750}, false, 160, 0},
        StripCase{"NotchedPhoneAddsTheWholeBottomInset", {1624, 750}, {44, 21.7f, 1536, 728}, true, 181, 1},
        StripCase{"InsetIgnoredOffAPhone", {1624, 750}, {44, 21.7f, 1536, 728}, false, 160, 1},
        StripCase{"FourByThreeMatchesWidth", {1024, 768}, {0, 0, 1024, 768}, false, 160, 0},
        StripCase{"SquareMatchesWidth", {750, 750}, {0, 0, 750, 750}, false, 160, 0},
        StripCase{"PortraitOnLandscapeReferenceMatchesWidth", {750, 1334}, {0, 0, 750, 1334}, false, 160, 0},
        // A portrait reference.
        StripCase{"PortraitExactlyReferenceMatchesWidth", {750, 1334}, {0, 0, 750, 1334}, false, 160, 0, {750, 1334}},
        StripCase{"PortraitSquatterThanReferenceMatchesHeight", {900, 1334}, {0, 0, 900, 1334}, false, 160, 1,
                  {750, 1334}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

TEST(BuildVersionTextTest, LabelForm) { EXPECT_EQ(BuildVersionText::Label("1.2.0", "45"), "Ver.1.2.0(#45)"); }

class BuildVersionTextModeTest : public ::testing::TestWithParam<bool> {
 protected:
  ~BuildVersionTextModeTest() override { KQ::BasicConfig::ForceDebugMode(false); }
  testing_support::EngineHarness h;
};

TEST_P(BuildVersionTextModeTest, ShowsTheLabelInDebugModeElseRemovesItself) {
  KQ::BasicConfig::ForceDebugMode(GetParam());
  auto* go = engine::GameObject::Create("Version");
  go->AddComponent<engine::RectTransform>();
  auto* text = go->AddComponent<engine::Text>();
  go->AddComponent<BuildVersionText>();
  h.Step(2);
  if (!GetParam()) {
    EXPECT_EQ(engine::FindGameObject("Version"), nullptr);
    return;
  }
  const auto config = KQ::BasicConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(text->GetText(), BuildVersionText::Label(KQ::PluginManager::GetBundleVersion(), config->BuildNumber()));
  EXPECT_EQ(text->GetText().rfind("Ver.", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, BuildVersionTextModeTest, ::testing::Bool());

}  // namespace
}  // namespace Vorn
