// Console start-up in and out of debug mode, the canvas adjustments, and the game's options.
#include "game/debug/debug_console_supporter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/runtime/application_hooks.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"
#include "framework/debug/log_viewer.h"
#include "game/ads/ad_network_manager.h"
#include "game/debug/debug_options.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/model/user_save_data.h"
#include "game/ui/banner_area_canvas.h"
#include "platform/ads/fake_ad_network.h"
#include "platform/console/debug_console.h"
#include "platform/screen/safe_area_fitter.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using platform::console::DebugConsole;

class SupporterTest : public ::testing::Test {
 protected:
  ~SupporterTest() override { KQ::BasicConfig::ForceDebugMode(false); }
  void On() {
    KQ::BasicConfig::ForceDebugMode(true);
    DebugConsoleSupporter::RegisterOnLoaded();
    engine::ApplicationHooks::RunLoaded();
    engine::ApplicationHooks::Remove(std::string(DebugConsoleSupporter::FullTypeName));
    h.Step();
  }
  DebugConsoleSupporter* Supporter() { return DebugConsole::Root()->GetComponent<DebugConsoleSupporter>(); }
  testing_support::EngineHarness h{{{}, 1334, 750}};
};

TEST_F(SupporterTest, DebugModeOffMakesNoConsole) {
  KQ::BasicConfig::ForceDebugMode(false);
  DebugConsoleSupporter::RegisterOnLoaded();
  engine::ApplicationHooks::RunLoaded();
  engine::ApplicationHooks::Remove(std::string(DebugConsoleSupporter::FullTypeName));
  h.Step();
  EXPECT_FALSE(DebugConsole::IsInitialized());
  EXPECT_EQ(engine::FindGameObject(DebugConsole::kRootName), nullptr);
  EXPECT_FALSE(h.log().Contains("Begin Vorn.DebugConsoleSupporter"));
}

// Regression: no shown log existed, so no viewer was made and the edge swipe opened nothing.
TEST_F(SupporterTest, DebugModeLetsTheEdgeSwipeOpenTheLogViewer) {
  On();
  KQ::KQDebug::Log("hello from the game");
  ASSERT_NE(KQ::LogViewer::Live(), nullptr);
  h.TouchDown(0, {40, 375});
  h.Step();
  for (float x = 140; x <= 1300; x += 120) {
    h.TouchMove(0, {x, 375});
    h.Step();
  }
  h.TouchMove(0, {1300, 375});
  h.Step();
  KQ::LogViewer* viewer = KQ::LogViewer::Live();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->IsShowLog());
  ASSERT_NE(viewer->ShowLog(), nullptr);
  EXPECT_NE(viewer->ShowLog()->Output().find("hello from the game"), std::string::npos);
  h.TouchUp(0, {1300, 375});
  h.Step();
  KQ::KQDebug::basicLogObject().Clear();
}

TEST_F(SupporterTest, DebugModeSetsUpEveryCanvasOnceAndTheTrigger) {
  On();
  ASSERT_TRUE(DebugConsole::IsInitialized());
  EXPECT_TRUE(h.log().Contains("Begin Vorn.DebugConsoleSupporter"));
  EXPECT_TRUE(h.log().Contains("End Vorn.DebugConsoleSupporter"));
  ASSERT_NE(Supporter(), nullptr);
  EXPECT_EQ(Supporter()->root, DebugConsole::Root());
  // Both console canvases, though the panel's is hidden: its scaler was found while active.
  auto scalers = DebugConsole::Root()->GetComponentsInChildren<engine::CanvasScaler>(true);
  ASSERT_EQ(scalers.size(), 2u);
  EXPECT_EQ(Supporter()->canvasScalerList.size(), 2u);
  for (engine::CanvasScaler* scaler : scalers) {
    EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(432, 768));
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 1.0f);
    engine::Transform& canvas = scaler->GetGameObject().GetTransform();
    ASSERT_EQ(canvas.ChildCount(), 1);
    EXPECT_EQ(canvas.GetChild(0)->GetGameObject().Name(), "SafeAre");
    EXPECT_GT(canvas.GetChild(0)->ChildCount(), 0);
    EXPECT_NE(scaler->GetGameObject().GetComponent<platform::SafeAreaFitter>(), nullptr);
  }
  auto* trigger = engine::FindGameObject(DebugConsole::kTriggerContainerName);
  ASSERT_NE(trigger, nullptr);
  EXPECT_EQ(trigger->GetComponent<engine::RectTransform>()->SizeDelta(), glm::vec2(72, 72));
}

// Regression: the trigger covered the level pill (top left) and the banner covered the bottom of
// the console's window. The frame-rate readout sits under the trigger.
TEST_F(SupporterTest, TriggerReadoutAndWindowKeepClearOfTheGamesScreens) {
  On();
  h.Step(40);
  const engine::UiRect trigger =
      engine::FindGameObject(DebugConsole::kTriggerContainerName)->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_GT(trigger.min.x, 980.0f) << "right of the rope gauge";
  EXPECT_LT(trigger.max.y, 750.0f - 46.0f) << "under the version label";
  engine::GameObject* readout = engine::FindGameObject(DebugConsoleSupporter::FrameRateObjectName);
  ASSERT_NE(readout, nullptr);
  EXPECT_TRUE(readout->GetComponent<engine::RectTransform>()->ScreenRect().Intersect(trigger).IsEmpty());
  EXPECT_EQ(readout->GetComponentInChildren<engine::Text>()->GetText(), "60 fps");  // headless frames are 1/60 s
  DebugConsole::ShowPanel();
  h.Step();
  engine::Transform* window = DebugConsole::Root()->GetTransform().Find("DebugConsolePanel/SafeAre/Window");
  ASSERT_NE(window, nullptr);
  EXPECT_GE(window->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().min.y, 50.0f)
      << "over the banner";
}

TEST_F(SupporterTest, ACanvasAddedLaterIsSetUpInThatFrameAndNoScalerTwice) {
  On();
  auto* late = engine::GameObject::Create("LateCanvas", &DebugConsole::Root()->GetTransform());
  late->AddComponent<engine::RectTransform>();
  late->AddComponent<engine::Canvas>();
  auto* scaler = late->AddComponent<engine::CanvasScaler>();
  engine::GameObject::Create("Child", &late->GetTransform())->AddComponent<engine::RectTransform>();
  h.Step();
  EXPECT_EQ(scaler->ReferenceResolution(), glm::vec2(432, 768));
  EXPECT_EQ(Supporter()->canvasScalerList.size(), 3u);
  Supporter()->SetupCanvas(scaler);
  h.Step();
  ASSERT_EQ(late->GetTransform().ChildCount(), 1) << "a second set-up would wrap the SafeAre again";
  EXPECT_EQ(late->GetTransform().GetChild(0)->GetChild(0)->GetGameObject().Name(), "Child");
}

TEST_F(SupporterTest, AMissingTriggerContainerIsLoggedAndTheRestStands) {
  On();
  engine::DestroyImmediate(engine::FindGameObject(DebugConsole::kTriggerContainerName));
  Supporter()->SetupTriggerSize();
  EXPECT_TRUE(h.log().Contains("DebugConsoleTrigger is not found.", engine::LogLevel::Error));
}

struct StageCase {
  int value;
  bool accepted;
};

class DebugOptionsStageTest : public ::testing::TestWithParam<StageCase> {
 protected:
  testing_support::EngineHarness h;
};

TEST_P(DebugOptionsStageTest, StoresAtOnceOrRefuses) {
  GameManager::Instance().GetUserSaveData().SetStageNo(3);
  EXPECT_EQ(DebugOptions::Current()->SetCurrentStageNo(GetParam().value), GetParam().accepted);
  const int expected = GetParam().accepted ? GetParam().value : 3;
  EXPECT_EQ(DebugOptions::Current()->CurrentStageNo(), expected);
  if (GetParam().accepted) {
    EXPECT_EQ(UserSaveData::Load().StageNo(), expected) << "the record on disk";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DebugOptionsStageTest,
                         ::testing::Values(StageCase{5, true}, StageCase{1, true}, StageCase{999, true},
                                           StageCase{0, false}, StageCase{1000, false}, StageCase{-5, false}));

TEST(DebugOptionsTest, TheTableListsTheOptionsWithTheirDisplayNames) {
  testing_support::EngineHarness h;
  auto table = DebugOptions::Current()->Properties();
  ASSERT_EQ(table.size(), 6u);
  EXPECT_EQ(table[0].displayName, "ステージ");
  const auto& stage = std::get<platform::console::IntOption>(table[0].kind);
  EXPECT_EQ(stage.min, 1);
  EXPECT_EQ(stage.max, 999);
  EXPECT_EQ(stage.step, 1);
  EXPECT_EQ(table[1].displayName, "ロープを引くときに指を表示させるか");
  EXPECT_EQ(table[2].displayName, "バナー非表示");
  EXPECT_EQ(table[3].displayName, "リセット");
  EXPECT_EQ(table[4].displayName, "デバッグメニュー");
  EXPECT_EQ(table[5].displayName, "DeleteSaveData");
  std::get<platform::console::BoolOption>(table[1].kind).set(true);
  EXPECT_TRUE(MainGameModel::Instance().DebugShowFingerForAdMovie());
}

TEST(DebugOptionsTest, HideAdStopsInterstitialsAndKeepsEveryBannerStripOff) {
  testing_support::EngineHarness h;
  auto makeUi = [] {
    auto* canvas = engine::GameObject::Create("Ui");
    canvas->AddComponent<engine::RectTransform>();
    auto* strip =
        engine::GameObject::Create("BannerArea", &canvas->GetTransform())->AddComponent<engine::RectTransform>();
    canvas->SetActive(false);
    canvas->AddComponent<BannerAreaCanvas>()->bannerAreaImageTr = strip;
    canvas->SetActive(true);
    return strip;
  };
  auto* before = makeUi();
  ASSERT_TRUE(MainGameModel::Instance().IsInterstitialValid());
  DebugOptions::Current()->HideAd();
  EXPECT_FALSE(MainGameModel::Instance().IsInterstitialValid());
  EXPECT_FALSE(before->GetGameObject().IsActiveSelf());
  auto* after = makeUi();
  EXPECT_FALSE(after->GetGameObject().IsActiveSelf()) << "a later screen's strip stays off";
}

// Regression: a banner that loaded after HideAd (a slow fill, a retry after a failed load) showed
// itself from its load callback.
TEST(DebugOptionsTest, HideAdKeepsALateBannerHidden) {
  testing_support::EngineHarness h;
  auto ads = std::make_shared<platform::FakeAdNetwork>();
  AdNetworkManager& manager = AdNetworkManager::Instance();
  manager.SetNetwork(ads);
  manager.Initialize();
  manager.LoadBanner([] { AdNetworkManager::Instance().ShowBanner(); });
  DebugOptions::Current()->HideAd();
  ads->SendBannerAdLoaded();  // the slow fill
  ads->SendBannerAdLoadFailed({1, "no fill"});
  h.Step(60 * 3);
  ads->SendBannerAdLoaded();  // the retry's banner
  manager.ShowBanner();
  for (const std::string& call : ads->Calls()) EXPECT_NE(call, "DisplayBanner");
  EXPECT_TRUE(manager.IsCompletedLoadBanner());
  manager.Reset();
}

}  // namespace
}  // namespace Vorn
