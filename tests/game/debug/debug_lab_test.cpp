// DebugLab in debug mode on a simulated notched phone: the console trigger moves into the safe
// area, the version label shows, and the banner strip adds the bottom inset; its button opens the
// debug menu.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/basic_config.h"
#include "game/debug/debug_console_supporter.h"
#include "game/debug/debug_menu_base.h"
#include "game/game_components.h"
#include "platform/console/debug_console.h"
#include "platform/screen/desktop_safe_area.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

TEST(DebugLabTest, FitsToTheSimulatedSafeAreaInDebugMode) {
  testing_support::EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  KQ::BasicConfig::ForceDebugMode(true);
  platform::SafeAreaProvider::Install(
      std::make_shared<platform::DesktopSafeArea>(platform::SafeAreaInsets{88, 0, 88, 42}));
  RegisterGameComponents();
  DebugConsoleSupporter::InitializeOnLoad();
  ASSERT_TRUE(h.LoadScene("DebugLab"));
  h.Step(3);
  auto* trigger = engine::FindGameObject(platform::console::DebugConsole::kTriggerContainerName);
  ASSERT_NE(trigger, nullptr);
  EXPECT_GE(trigger->GetComponent<engine::RectTransform>()->ScreenRect().min.x, 88.0f);
  auto* version = engine::FindGameObject("Version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetComponent<engine::Text>()->GetText().rfind("Ver.", 0), 0u);
  auto* strip = engine::FindGameObject("BannerArea");
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->GetComponent<engine::RectTransform>()->SizeDelta().y, 142.0f);
  KQ::BasicConfig::ForceDebugMode(false);
}

TEST(DebugLabTest, ItsButtonOpensTheDebugMenu) {
  testing_support::EngineHarness h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750});
  RegisterGameComponents();
  ASSERT_TRUE(h.LoadScene("DebugLab"));
  h.Step();
  EXPECT_EQ(DebugMenuBase::Instance(), nullptr) << "the sandbox stays in view until asked";
  auto* button = engine::FindGameObject("OpenMenu");
  ASSERT_NE(button, nullptr);
  const glm::vec2 at = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
  h.TouchDown(0, at);
  h.Step();
  h.TouchUp(0, at);
  h.Step();
  ASSERT_NE(DebugMenuBase::Instance(), nullptr);
  EXPECT_TRUE(DebugMenuBase::Instance()->IsShown());
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace Vorn
