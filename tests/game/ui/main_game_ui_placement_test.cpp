// The main game's UI carries the version label (debug mode only) and the banner strip, wired to
// the UI root so the debug option can switch the strip off.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/basic_config.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/game_components.h"
#include "platform/screen/fixed_safe_area.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

struct PlacementCase {
  const char* name;
  bool debug;
  float bottomInset;
  float expectedStrip;
};

class MainGameUiPlacementTest : public ::testing::TestWithParam<PlacementCase> {
 protected:
  ~MainGameUiPlacementTest() override { KQ::BasicConfig::ForceDebugMode(false); }
  testing_support::EngineHarness h{{.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750}};
};

TEST_P(MainGameUiPlacementTest, VersionLabelAndBannerStrip) {
  const PlacementCase& c = GetParam();
  KQ::BasicConfig::ForceDebugMode(c.debug);
  platform::SafeAreaProvider::Install(std::make_shared<platform::FixedSafeArea>(
      glm::vec2{1334, 750}, platform::PixelRect{0, c.bottomInset, 1334, 750 - c.bottomInset}, true));
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("MainGameUi"));
  h.Step(2);
  EXPECT_EQ(h.log().CountErrors(), 0);

  engine::GameObject* version = engine::FindGameObject("Version");
  if (c.debug) {
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<engine::Text>()->GetText().rfind("Ver.", 0), 0u);
    // In the top-right corner, clear of the level badge and the rope gauge.
    const auto rect = version->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GT(rect.min.x, 980.0f);
    EXPECT_GT(rect.min.y, 680.0f);
  } else {
    EXPECT_EQ(version, nullptr);
  }

  engine::GameObject* strip = engine::FindGameObject("BannerArea");
  ASSERT_NE(strip, nullptr);
  const auto rect = strip->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(rect.min.y, 0.0f);
  EXPECT_FLOAT_EQ(rect.Height(), c.expectedStrip);
  EXPECT_FLOAT_EQ(rect.Width(), 1334.0f);
  auto* ui = engine::FindObjectsOfType<MainGameUiScene>().at(0);
  ui->SetBannerAreaActive(false);
  EXPECT_FALSE(strip->IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, MainGameUiPlacementTest,
                         ::testing::Values(PlacementCase{"Debug", true, 0, 50}, PlacementCase{"Release", false, 0, 50},
                                           PlacementCase{"DebugOnANotchedPhone", true, 40, 90},
                                           PlacementCase{"ReleaseOnANotchedPhone", false, 40, 90}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Vorn
