// PluginManager: version, clipboard and the two posting links, through test doubles.
#include "framework/core/plugin_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"
#include "platform/device/device_services.h"
#include "platform/device/memory_clipboard.h"
#include "platform/device/recording_url_opener.h"

namespace KQ {
namespace {

class PluginManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineReset::RunAll();
    platform::DeviceServices s;
    s.urlOpener = opener;
    s.clipboard = clipboard;
    s.appInfo = std::make_shared<platform::FixedAppInfo>("2.3.4");
    platform::DeviceServices::Install(s);
  }
  void TearDown() override { engine::EngineReset::RunAll(); }
  std::shared_ptr<platform::RecordingUrlOpener> opener = std::make_shared<platform::RecordingUrlOpener>();
  std::shared_ptr<platform::MemoryClipboard> clipboard = std::make_shared<platform::MemoryClipboard>();
};

TEST_F(PluginManagerTest, BundleVersionIsTheInstalledVersionName) {
  EXPECT_EQ(PluginManager::GetBundleVersion(), "2.3.4");
}

TEST_F(PluginManagerTest, SetClipBoardPutsTheTextOnTheClipboard) {
  PluginManager::SetClipBoard("STAGE 12 クリア");
  EXPECT_EQ(clipboard->GetText(), "STAGE 12 クリア");
  EXPECT_EQ(clipboard->setCount(), 1);
}

TEST_F(PluginManagerTest, PostToTwitterOpensTheTweetIntentWithTheEscapedTextAndIgnoresThePath) {
  PluginManager::PostToTwitter("I cleared STAGE3 #Vorn", "/tmp/shot.png");
  ASSERT_EQ(opener->opened().size(), 1u);
  EXPECT_EQ(opener->opened()[0], "https://twitter.com/intent/tweet?text=I%20cleared%20STAGE3%20%23Vorn");
}

TEST_F(PluginManagerTest, PostTextToLineOpensTheLineLinkWithTheEscapedTextAsTheQuery) {
  PluginManager::PostTextToLine("クリア! a&b");
  ASSERT_EQ(opener->opened().size(), 1u);
  EXPECT_EQ(opener->opened()[0], "https://line.me/R/msg/text/?%E3%82%AF%E3%83%AA%E3%82%A2%21%20a%26b");
}

TEST_F(PluginManagerTest, PostImageToLineOpensNothing) {
  PluginManager::PostImageToLine("/tmp/shot.png");
  EXPECT_TRUE(opener->opened().empty());
  EXPECT_EQ(clipboard->setCount(), 0);
}

}  // namespace
}  // namespace KQ
