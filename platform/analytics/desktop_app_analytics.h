// The desktop app-analytics service: events as JSON lines in the data folder, optionally posted
// to a collector; the dependency check runs on a worker thread.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/app_analytics.h"
#include "platform/analytics/desktop_analytics_options.h"
#include "platform/analytics/detail/worker_registry.h"

namespace platform {
namespace detail {
class EventSpool;
class MainThreadInbox;
}  // namespace detail

/// Writes analytics/app-analytics.jsonl. The dependency check reports Available when the
/// analytics folder can be written, UnavailableOther otherwise. Made and destroyed on the main
/// thread; every other method is safe from any thread.
class DesktopAppAnalytics final : public AppAnalytics, private detail::Worker {
 public:
  static constexpr const char* kServiceName = "app-analytics";
  static constexpr const char* kFileName = "analytics/app-analytics.jsonl";

  explicit DesktopAppAnalytics(DesktopAnalyticsOptions options = {});
  ~DesktopAppAnalytics() override;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int32_t value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, double value) override;

  /// Blocks until every event logged so far is in the file and synced (tests, tools).
  bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  uint64_t DeliveredBytes() const;

 private:
  // The dependency-check threads are joined before any spool stops, so a late boot event is
  // still written.
  void RequestStop() override {}
  void Join() override;
  int StopOrder() const override { return 0; }

  std::filesystem::path dataDir_;
  std::unique_ptr<detail::MainThreadInbox> inbox_;
  std::unique_ptr<detail::EventSpool> spool_;
  std::mutex threadsMutex_;
  std::vector<std::thread> checks_;
};

}  // namespace platform
