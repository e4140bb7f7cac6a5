// The program's start-up with the desktop services: a headless run leaves both analytics
// services' boot events in the data folder and, with a collector URL set, at the collector.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include "engine/runtime/application.h"
#include "engine/runtime/runtime.h"
#include "game/ads/ad_network_manager.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/analytics/desktop_analytics_options.h"
#include "tests/app/program_services.h"
#include "tests/platform/analytics/analytics_files.h"
#include "tests/platform/analytics/collector.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

using testing_support::RegisterLikeTheProgram;

engine::CommandLine Headless(const std::filesystem::path& dataDir) {
  engine::CommandLine c;
  c.headless = true;
  c.frames = 180;
  c.dataDir = dataDir.string();
  c.width = 320;
  c.height = 180;
  return c;
}

std::vector<json> Fields(const std::vector<json>& events) {
  std::vector<json> fields;
  for (const auto& e : events) fields.push_back(e["fields"]);
  return fields;
}

const json kAppOpen = {{"name", "app_open"}};
const json kAppBoot = {{"name", "Boot"}, {"parameterName", "Boot"}, {"parameterValue", "Boot"}};
const json kGameBoot = {{"eventName", "Boot"}};
const json kBannerLoaded = {
    {"adAction", "Loaded"}, {"adType", "Banner"}, {"adSdkName", "desktop-test"}, {"adPlacement", "DefaultPlacement"}};

bool Has(const std::vector<json>& fields, const json& wanted) {
  return std::find(fields.begin(), fields.end(), wanted) != fields.end();
}

TEST(AnalyticsRunTest, AHeadlessRunLeavesBothBootEventsInTheDataFolder) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  unsetenv(platform::DesktopAnalyticsOptions::kUploadUrlVariable);
  RegisterLikeTheProgram();
  ASSERT_EQ(engine::Application::Run(Headless(dir.path()), {}), 0);
  const auto app = Fields(testing_support::ReadJsonLines(dir.path() / "analytics/app-analytics.jsonl"));
  EXPECT_EQ(app, (std::vector<json>{kAppOpen, kAppBoot}));
  const auto game = Fields(testing_support::ReadJsonLines(dir.path() / "analytics/game-analytics.jsonl"));
  EXPECT_TRUE(Has(game, kGameBoot));
  EXPECT_TRUE(Has(game, kBannerLoaded)) << "the ad layer reports through game analytics";
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST(AnalyticsRunTest, WithACollectorTheBootEventsArriveThere) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::Collector collector;
  setenv(platform::DesktopAnalyticsOptions::kUploadUrlVariable, collector.Url().c_str(), 1);
  RegisterLikeTheProgram();
  const int code = engine::Application::Run(Headless(dir.path()), {});
  unsetenv(platform::DesktopAnalyticsOptions::kUploadUrlVariable);
  ASSERT_EQ(code, 0);
  std::vector<json> app, game;
  for (const auto& batch : collector.Batches()) {
    auto& into = batch["service"] == "app-analytics" ? app : game;
    for (const auto& f : Fields(batch["events"])) into.push_back(f);
  }
  EXPECT_EQ(app, (std::vector<json>{kAppOpen, kAppBoot}));
  EXPECT_TRUE(Has(game, kGameBoot));
}

}  // namespace
