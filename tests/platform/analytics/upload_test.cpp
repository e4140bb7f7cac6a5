// Delivery to a collector: batches, a collector that fails and recovers, one that never answers,
// the bounded last attempt at exit and the next start sending what is left.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/analytics/analytics_workers.h"
#include "platform/analytics/desktop_app_analytics.h"
#include "platform/analytics/desktop_game_event_analytics.h"
#include "tests/platform/analytics/analytics_files.h"
#include "tests/platform/analytics/collector.h"
#include "tests/support/engine_harness.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testing_support::Collector;
using testing_support::EngineHarness;
using testing_support::ReadJsonLines;
using testing_support::WaitFor;

DesktopAnalyticsOptions Fast(const std::filesystem::path& dir, const std::string& url) {
  DesktopAnalyticsOptions options = testing_support::InFolder(dir);
  options.uploadUrl = url;
  options.syncInterval = 50ms;
  options.requestTimeout = 300ms;
  options.backoffFirst = 20ms;
  options.backoffMax = 100ms;
  return options;
}

std::vector<std::string> DesignNames(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e["fields"]["eventName"]);
  return names;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("e" + std::to_string(i));
  return names;
}

uint64_t FileSize(const std::filesystem::path& file) { return std::filesystem::file_size(file); }

TEST(UploadTest, EventsArriveInOrderInBatchesAndTheFileStaysTheRecord) {
  EngineHarness h;
  Collector collector;
  DesktopGameEventAnalytics service(Fast(h.dataDir(), collector.Url()));
  for (const auto& name : Numbered(250)) service.NewDesignEvent(name);
  ASSERT_TRUE(service.Flush());
  const auto file = h.dataDir() / DesktopGameEventAnalytics::kFileName;
  ASSERT_TRUE(WaitFor([&] { return service.DeliveredBytes() == FileSize(file); }));
  EXPECT_EQ(DesignNames(collector.Events()), Numbered(250));
  const auto batches = collector.Batches();
  EXPECT_GE(batches.size(), 3u);
  for (const auto& batch : batches) {
    EXPECT_EQ(batch["service"], "game-analytics");
    EXPECT_LE(batch["events"].size(), 100u);
  }
  EXPECT_EQ(ReadJsonLines(file).size(), 250u);
}

TEST(UploadTest, A500IsNoDeliveryTheEventsAreRetriedUntilTheCollectorRecovers) {
  EngineHarness h;
  Collector collector;
  collector.FailNext(3);
  DesktopGameEventAnalytics service(Fast(h.dataDir(), collector.Url()));
  for (const auto& name : Numbered(10)) service.NewDesignEvent(name);
  ASSERT_TRUE(service.Flush());
  const auto file = h.dataDir() / DesktopGameEventAnalytics::kFileName;
  ASSERT_TRUE(WaitFor([&] { return service.DeliveredBytes() == FileSize(file); }));
  EXPECT_GE(collector.Requests(), 4);
  EXPECT_EQ(DesignNames(collector.Events()), Numbered(10)) << "each event delivered once, none lost";
  h.Step();
  EXPECT_TRUE(h.log().Contains("HTTP 500", engine::LogLevel::Warning));
  EXPECT_TRUE(h.log().Contains("takes events again"));
}

TEST(UploadTest, ACollectorThatNeverAnswersTimesOutKeepsTheEventsAndTheNextStartSendsThem) {
  EngineHarness h;
  const auto file = h.dataDir() / DesktopAppAnalytics::kFileName;
  {
    Collector silent;
    silent.SetMode(Collector::Mode::Hang);
    auto service = std::make_unique<DesktopAppAnalytics>(Fast(h.dataDir(), silent.Url()));
    for (int i = 0; i < 5; ++i) service->LogEvent("GameScene", "Score", int32_t{i});
    ASSERT_TRUE(service->Flush());
    ASSERT_TRUE(WaitFor([&] { return silent.Requests() >= 2; })) << "timed-out requests are retried";
    const auto stopAt = std::chrono::steady_clock::now();
    StopAnalyticsWorkers();
    // A guard against a hang at exit, with room for a loaded machine; the budget is 1 s.
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, 4s);
    EXPECT_EQ(service->DeliveredBytes(), 0u);
    service.reset();
  }
  EXPECT_EQ(ReadJsonLines(file).size(), 5u);
  Collector collector;
  DesktopAppAnalytics next(Fast(h.dataDir(), collector.Url()));
  ASSERT_TRUE(WaitFor([&] { return next.DeliveredBytes() == FileSize(file); }));
  const auto events = collector.Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[4]["fields"],
            (nlohmann::json{{"name", "GameScene"}, {"parameterName", "Score"}, {"parameterValue", 4}}));
}

TEST(UploadTest, TheLastAttemptAtExitDeliversWhatIsQueued) {
  EngineHarness h;
  Collector collector;
  collector.SetMode(Collector::Mode::Fail);
  auto options = Fast(h.dataDir(), collector.Url());
  options.backoffFirst = options.backoffMax = 60s;  // no retry before the exit
  // The test is about what the last attempt delivers, not its bound: a loaded machine must not
  // turn a slow reply into a lost one here.
  options.requestTimeout = 10s;
  options.exitBudget = 10s;
  auto service = std::make_unique<DesktopGameEventAnalytics>(options);
  service->NewDesignEvent("early");
  ASSERT_TRUE(WaitFor([&] { return collector.Requests() >= 1; }));
  collector.SetMode(Collector::Mode::Accept);
  service->NewDesignEvent("late");
  service.reset();
  EXPECT_EQ(DesignNames(collector.Events()), (std::vector<std::string>{"early", "late"}));
}

TEST(UploadTest, TheCollectorsReplyUpdatesTheRemoteConfiguration) {
  EngineHarness h;
  Collector collector;
  collector.SetReply(R"({"remoteConfig": {"AdInterval": "45"}})");
  DesktopGameEventAnalytics service(Fast(h.dataDir(), collector.Url()));
  int updates = 0;
  auto subscription = service.OnRemoteConfigsUpdated().Subscribe([&](engine::rx::Unit) { ++updates; });
  service.Initialize();
  ASSERT_TRUE(WaitFor([&] { return collector.Requests() >= 1 && service.DeliveredBytes() > 0; }));
  h.Step();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(service.GetRemoteConfigsValueAsString("AdInterval", "60"), "45");
}

}  // namespace
}  // namespace platform
