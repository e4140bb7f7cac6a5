// Screen fitting over the three aspect cases, safe areas from the test double and from the
// desktop provider's simulated insets.
#include "game/ui/safe_area_revision.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "platform/screen/desktop_safe_area.h"
#include "platform/screen/fixed_safe_area.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using platform::FixedSafeArea;
using platform::PixelRect;

struct Expected {
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, scale;
};

struct FitCase {
  const char* name;
  glm::vec2 screen;
  PixelRect safe;
  SafeAreaRevisionType type;
  bool isFit;
  bool isLetterBox;
  Expected expected;
};

// What a fresh rect holds, so "untouched" is visible as these values.
constexpr glm::vec2 kA{0.5f, 0.5f};
constexpr glm::vec2 kSize{100.0f, 100.0f};
constexpr glm::vec2 kOne{1.0f, 1.0f};
constexpr float kW = 1334.0f;
constexpr float kH = 750.0f;
// The widest accepted shape, and a screen just past the tolerance.
const float kMaxW = kH * (1624.0f / 750.0f + 0.001f);

class SafeAreaRevisionFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  testing_support::EngineHarness h;
};

TEST_P(SafeAreaRevisionFitTest, Fits) {
  const FitCase& c = GetParam();
  auto* go = engine::GameObject::Create("Area");
  auto* rect = go->AddComponent<engine::RectTransform>();
  SafeAreaRevision::Apply(*rect, FixedSafeArea(c.screen, c.safe), c.type, true, c.isFit, c.isLetterBox);
  const Expected& e = c.expected;
  constexpr float kEps = 1e-3f;
  EXPECT_NEAR(rect->AnchorMin().x, e.anchorMin.x, kEps);
  EXPECT_NEAR(rect->AnchorMin().y, e.anchorMin.y, kEps);
  EXPECT_NEAR(rect->AnchorMax().x, e.anchorMax.x, kEps);
  EXPECT_NEAR(rect->AnchorMax().y, e.anchorMax.y, kEps);
  EXPECT_NEAR(rect->Pivot().x, e.pivot.x, kEps);
  EXPECT_NEAR(rect->Pivot().y, e.pivot.y, kEps);
  EXPECT_NEAR(rect->SizeDelta().x, e.sizeDelta.x, 0.05f);
  EXPECT_NEAR(rect->SizeDelta().y, e.sizeDelta.y, 0.05f);
  EXPECT_NEAR(rect->LocalScale().x, e.scale.x, kEps);
  EXPECT_NEAR(rect->LocalScale().y, e.scale.y, kEps);
}

const PixelRect kFull{0, 0, kW, kH};
// A notch of 44 px left and right and a 21 px home bar.
const PixelRect kNotched{44, 21, kW - 88, kH - 21};
constexpr float kNotchedH = (kH - 21) / kH;

INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaRevisionFitTest,
                         ::testing::Values(FitCase{"ExactlyIdealIsNotLetterboxedNorChanged",
                                                   {kW, kH},
                                                   kFull,
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   true,
                                                   {kA, kA, kA, kSize, kOne}},
                                           FitCase{"NarrowerIsLetterboxed",
                                                   {1000, 750},
                                                   {0, 0, 1000, 750},
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   true,
                                                   {{0, 0.5f}, {1, 0.5f}, kA, {0, 750}, kOne}},
                                           FitCase{"NarrowerWithoutLetterboxKeepsShape",
                                                   {1000, 750},
                                                   {0, 0, 1000, 750},
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   false,
                                                   {kA, kA, kA, kSize, kOne}},
                                           FitCase{"WiderThanMaxGetsTheWidestShape",
                                                   {kMaxW + 2, kH},
                                                   {0, 0, kMaxW + 2, kH},
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   true,
                                                   {kA, kA, kA, {1624, 750}, kOne}},
                                           FitCase{"AtTheMaxToleranceIsLeftAlone",
                                                   {kMaxW - 0.2f, kH},
                                                   {0, 0, kMaxW - 0.2f, kH},
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   true,
                                                   {kA, kA, kA, kSize, kOne}},
                                           FitCase{"NotchScaleNarrowsAnchors",
                                                   {kW, kH},
                                                   kNotched,
                                                   SafeAreaRevisionType::Scale,
                                                   false,
                                                   true,
                                                   {{(kNotchedH - (kW - 88) / kW) * 0.5f, 0},
                                                    {1 - (kNotchedH - (kW - 88) / kW) * 0.5f, 1},
                                                    {0.5f, 1},
                                                    kSize,
                                                    {kNotchedH, kNotchedH}}},
                                           FitCase{"NotchScaleFitSetsTheSize",
                                                   {kW, kH},
                                                   kNotched,
                                                   SafeAreaRevisionType::Scale,
                                                   true,
                                                   true,
                                                   {{0.5f, 1},
                                                    {0.5f, 1},
                                                    {0.5f, 1},
                                                    {750 / kH * kW / kNotchedH, 750 / kNotchedH},
                                                    {kNotchedH, kNotchedH}}},
                                           FitCase{"NotchAnchorUsesTheSafeRect",
                                                   {kW, kH},
                                                   kNotched,
                                                   SafeAreaRevisionType::Anchor,
                                                   false,
                                                   true,
                                                   {{44 / kW, 21 / kH}, {(kW - 44) / kW, 1}, kA, kSize, kOne}},
                                           FitCase{"WideNotchedPhoneIsFittedThenCentred",
                                                   {2600, 1125},
                                                   {132, 63, 2336, 1062},
                                                   SafeAreaRevisionType::Anchor,
                                                   false,
                                                   true,
                                                   {kA, kA, kA, {1624, 750}, kOne}}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(SafeAreaRevisionTest, RunsAtStartThroughTheDesktopsSimulatedInsets) {
  testing_support::EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  platform::SafeAreaProvider::Install(
      std::make_shared<platform::DesktopSafeArea>(platform::SafeAreaInsets{44, 0, 44, 21}));
  auto* go = engine::GameObject::Create("Area");
  auto* rect = go->AddComponent<engine::RectTransform>();
  auto* fit = go->AddComponent<SafeAreaRevision>();
  fit->revisionType = SafeAreaRevisionType::Anchor;
  h.Step();
  EXPECT_NEAR(rect->AnchorMin().x, 44 / kW, 1e-4f);
  EXPECT_NEAR(rect->AnchorMin().y, 21 / kH, 1e-4f);
  EXPECT_NEAR(rect->AnchorMax().x, 1 - 44 / kW, 1e-4f);
  EXPECT_NEAR(rect->AnchorMax().y, 1.0f, 1e-4f);
  // Acts once: a later safe area is not followed.
  platform::SafeAreaProvider::Install(std::make_shared<platform::DesktopSafeArea>());
  h.Step(2);
  EXPECT_NEAR(rect->AnchorMin().x, 44 / kW, 1e-4f);
}

TEST(DesktopSafeAreaTest, InsetsBeyondTheWindowAreClampedAndNoInsetsMeansNoPhone) {
  testing_support::EngineHarness h({.contentRoot = {}, .renderWidth = 400, .renderHeight = 300});
  platform::DesktopSafeArea plain;
  EXPECT_EQ(plain.SafeArea(), (PixelRect{0, 0, 400, 300}));
  EXPECT_FALSE(plain.AddsBottomInsetToBanner());
  EXPECT_EQ(plain.DisplaySize(), glm::vec2(400, 300));
  platform::DesktopSafeArea huge({300, 10, 300, 400});
  EXPECT_EQ(huge.SafeArea(), (PixelRect{300, 300, 0, 0}));
  EXPECT_TRUE(huge.AddsBottomInsetToBanner());
}

}  // namespace
}  // namespace Vorn
