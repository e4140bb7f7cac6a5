// A game-analytics test double: records every call as a line, throws on request, and hands out
// remote configuration when the test says so.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/rx/subject.h"
#include "platform/analytics/game_event_analytics.h"

namespace platform {

/// Calls are recorded as "kind|arg|arg..." lines: "initialize", "build|0|1.0",
/// "dimension|Release", "design|Reset:7", "progression|Start|Stage|12", "ad|Show|Interstitial|
/// desktop-test|DefaultPlacement", "impressions". Main thread only.
class ScriptedGameEventAnalytics final : public GameEventAnalytics {
 public:
  /// Every send (not the remote-configuration reads) throws std::runtime_error while set.
  bool throwOnSend = false;
  std::size_t platformCount = 2;

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  /// Sets the remote values, marks them ready (or not) and emits the update event now.
  void DeliverRemoteConfig(std::map<std::string, std::string> values, bool ready = true);

  std::size_t PlatformCount() const override { return platformCount; }
  void SetBuild(std::size_t platform, const std::string& build) override;
  void Initialize() override;
  void SetCustomDimension01(const std::string& dimension) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                           const std::optional<std::string>& progression02 = std::nullopt,
                           const std::optional<std::string>& progression03 = std::nullopt) override;
  void NewAdEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& adPlacement) override;
  bool IsRemoteConfigsReady() const override { return ready_; }
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const override;
  engine::rx::Observable<engine::rx::Unit> OnRemoteConfigsUpdated() override { return updated_; }
  void SubscribeAdImpressions() override;

 private:
  void Record(std::string line);

  std::vector<std::string> calls_;
  std::map<std::string, std::string> remote_;
  bool ready_ = false;
  engine::rx::Subject<engine::rx::Unit> updated_;
};

}  // namespace platform
