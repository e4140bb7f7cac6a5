// The desktop game-analytics service: lines exactly as handed over, remote configuration from
// the data folder, a torn line from a killed run cut off.
#include "platform/analytics/desktop_game_event_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/platform/analytics/analytics_files.h"
#include "tests/support/engine_harness.h"

namespace platform {
namespace {

using testing_support::EngineHarness;
using testing_support::ReadJsonLines;

TEST(DesktopGameEventAnalyticsTest, EveryCallBecomesALineWithTheFieldsAsHandedOver) {
  EngineHarness h;
  {
    DesktopGameEventAnalytics service(testing_support::InFolder(h.dataDir()));
    service.SetBuild(0, "1.0");
    service.NewAdEvent(AdAction::Request, AdType::Interstitial, "desktop-test", "DefaultPlacement");
    service.Initialize();
    service.SetCustomDimension01("Release");
    service.NewDesignEvent("Reset:7");
    service.NewProgressionEvent(ProgressionStatus::Start, "Stage", "12");
    service.NewProgressionEvent(ProgressionStatus::Fail, "Stage", std::nullopt, "x");
    ASSERT_TRUE(service.Flush());
  }
  const auto lines = ReadJsonLines(h.dataDir() / DesktopGameEventAnalytics::kFileName);
  using nlohmann::json;
  const std::vector<std::pair<std::string, json>> expected = {
      {"ad",
       {{"adAction", "Request"},
        {"adType", "Interstitial"},
        {"adSdkName", "desktop-test"},
        {"adPlacement", "DefaultPlacement"}}},
      {"initialize", {{"platform", "desktop"}, {"build", "1.0"}}},
      {"dimension", {{"customDimension01", "Release"}}},
      {"design", {{"eventName", "Reset:7"}}},
      {"progression", {{"status", "Start"}, {"progression01", "Stage"}, {"progression02", "12"}}},
      {"progression", {{"status", "Fail"}, {"progression01", "Stage"}, {"progression03", "x"}}},
  };
  ASSERT_EQ(lines.size(), expected.size());
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["kind"], expected[i].first) << i;
    EXPECT_EQ(lines[i]["fields"], expected[i].second) << i;
    EXPECT_EQ(lines[i]["service"], "game-analytics");
    EXPECT_EQ(lines[i]["session"], lines[0]["session"]);
    EXPECT_EQ(lines[i]["session"].get<std::string>().size(), 32u);
    EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), iso)) << lines[i]["time"];
  }
}

TEST(DesktopGameEventAnalyticsTest, RemoteConfigurationFromTheDataFolderArrivesOnALaterFrame) {
  EngineHarness h;
  std::filesystem::create_directories(h.dataDir() / "analytics");
  std::ofstream(h.dataDir() / DesktopGameEventAnalytics::kRemoteConfigFileName) << R"({"AdInterval": "90", "n": 3})";
  DesktopGameEventAnalytics service(testing_support::InFolder(h.dataDir()));
  int updates = 0;
  auto subscription = service.OnRemoteConfigsUpdated().Subscribe([&](engine::rx::Unit) { ++updates; });
  service.Initialize();
  EXPECT_FALSE(service.IsRemoteConfigsReady()) << "not inside the start call";
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("AdInterval", "60"), "60");
  h.Step();
  EXPECT_TRUE(service.IsRemoteConfigsReady());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("AdInterval", "60"), "90");
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("n", ""), "3");
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("missing", "d"), "d");
}

TEST(DesktopGameEventAnalyticsTest, ABrokenRemoteConfigurationFileIsReportedAndIgnored) {
  EngineHarness h;
  std::filesystem::create_directories(h.dataDir() / "analytics");
  std::ofstream(h.dataDir() / DesktopGameEventAnalytics::kRemoteConfigFileName) << "[1, 2";
  DesktopGameEventAnalytics service(testing_support::InFolder(h.dataDir()));
  service.Initialize();
  h.Step();
  EXPECT_FALSE(service.IsRemoteConfigsReady());
  EXPECT_TRUE(h.log().Contains("remote configuration", engine::LogLevel::Error));
}

// A killed run can leave half a line; the next line must not be glued to it.
TEST(DesktopGameEventAnalyticsTest, ATornLastLineIsCutOffAtTheNextStart) {
  EngineHarness h;
  std::filesystem::create_directories(h.dataDir() / "analytics");
  std::ofstream(h.dataDir() / DesktopGameEventAnalytics::kFileName) << R"({"kind":"design","fields":{}})"
                                                               << "\n"
                                                               << R"({"kind":"des)";
  {
    DesktopGameEventAnalytics service(testing_support::InFolder(h.dataDir()));
    service.NewDesignEvent("after");
    ASSERT_TRUE(service.Flush());
  }
  int torn = 0;
  const auto lines = ReadJsonLines(h.dataDir() / DesktopGameEventAnalytics::kFileName, &torn);
  EXPECT_EQ(torn, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["fields"]["eventName"], "after");
}

}  // namespace
}  // namespace platform
