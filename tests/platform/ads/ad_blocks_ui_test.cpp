// A covering ad takes the touches from the UI too: a button under it does not click, and the
// press that closes the ad does not click it either.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "platform/ads/desktop_ad_network.h"
#include "tests/engine/ui/ui_test_support.h"

namespace platform {
namespace {

class AdBlocksUiTest : public ui_test::UiTest {};

TEST_F(AdBlocksUiTest, AButtonUnderAnInterstitialCannotBePressed) {
  engine::Canvas* canvas = MakeCanvas("Game UI");
  // The top-right corner, where the ad's close button will be.
  engine::UiImage* image = Box("Under", canvas->GetTransform(), {1334 - 200, 750 - 200}, {200, 200});
  auto* button = image->GetGameObject().AddComponent<engine::Button>();
  std::vector<std::string> clicks;
  button->OnClickedAsObservable().Subscribe([&] { clicks.push_back("under"); });

  auto net = std::make_unique<DesktopAdNetwork>(TestAdScript{});
  net->Init("0123abcd");
  net->LoadInterstitial();
  h().Step(61);
  net->ShowInterstitial();
  h().Step(121);
  ASSERT_TRUE(net->View().closeButtonVisible);
  const AdRect close = net->View().closeButton;
  const glm::vec2 centre{close.x + close.w * 0.5f, close.y + close.h * 0.5f};
  ASSERT_GT(centre.x, 1334 - 200);
  ASSERT_GT(centre.y, 750 - 200);
  Tap({1334 - 150, 750 - 150});
  EXPECT_TRUE(clicks.empty()) << "the UI under the ad took a tap on the creative";
  Tap(centre);
  EXPECT_EQ(net->View().cover, TestAdCover::None) << "the close button was not pressed";
  EXPECT_TRUE(clicks.empty()) << "the press that closed the ad clicked the UI under it";
  h().Step();
  Tap(centre);
  EXPECT_EQ(clicks.size(), 1u) << "the UI has its touches back after the ad";
}

}  // namespace
}  // namespace platform
