// The desktop game-analytics service: events as JSON lines in the data folder, optionally
// posted to a collector; remote configuration from a file or the collector's reply.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/subject.h"
#include "platform/analytics/desktop_analytics_options.h"
#include "platform/analytics/game_event_analytics.h"

namespace platform {
namespace detail {
class EventSpool;
class MainThreadInbox;
}  // namespace detail

/// Writes analytics/game-analytics.jsonl. Remote configuration: the JSON object in
/// analytics/remote-config.json (read at Initialize), replaced by a "remoteConfig" object in a
/// collector reply; values that are not text are kept as their JSON text. Made, used and
/// destroyed on the main thread.
class DesktopGameEventAnalytics final : public GameEventAnalytics {
 public:
  static constexpr const char* kServiceName = "game-analytics";
  static constexpr const char* kFileName = "analytics/game-analytics.jsonl";
  static constexpr const char* kRemoteConfigFileName = "analytics/remote-config.json";

  explicit DesktopGameEventAnalytics(DesktopAnalyticsOptions options = {});
  ~DesktopGameEventAnalytics() override;

  std::size_t PlatformCount() const override { return builds_.size(); }
  void SetBuild(std::size_t platform, const std::string& build) override;
  void Initialize() override;
  void SetCustomDimension01(const std::string& dimension) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                           const std::optional<std::string>& progression02 = std::nullopt,
                           const std::optional<std::string>& progression03 = std::nullopt) override;
  void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) override;
  bool IsRemoteConfigsReady() const override { return remoteReady_; }
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;
  engine::rx::Observable<engine::rx::Unit> OnRemoteConfigsUpdated() override { return remoteUpdated_; }
  void SubscribeAdImpressions() override;

  /// Blocks until every event sent so far is in the file and synced (tests, tools).
  bool Flush(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  /// Bytes of the events file the collector has confirmed.
  uint64_t DeliveredBytes() const;

 private:
  void ApplyRemoteConfig(const std::string& json, const std::string& source);

  std::filesystem::path dataDir_;
  std::vector<std::string> builds_{"desktop"};
  std::vector<std::string> buildValues_{""};
  std::map<std::string, std::string> remote_;
  bool remoteReady_ = false;
  engine::rx::Subject<engine::rx::Unit> remoteUpdated_;
  std::unique_ptr<detail::MainThreadInbox> inbox_;
  std::unique_ptr<detail::EventSpool> spool_;
};

}  // namespace platform
