// An app-analytics test double: the dependency check completes when and where the test says,
// with the status it says; events are recorded as lines.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/app_analytics.h"
#include "platform/analytics/detail/worker_registry.h"

namespace platform {

/// Events are recorded as "name", "name|parameter|value" lines ("Boot|Boot|Boot",
/// "GameScene|Score|42"). Safe from any thread.
class ScriptedAppAnalytics final : public AppAnalytics, private detail::Worker {
 public:
  enum class Completion {
    Manual,        ///< the check completes when the test calls CompleteCheck()
    WorkerThread,  ///< the check completes on a thread of its own at once (joined by the reset)
  };

  explicit ScriptedAppAnalytics(Completion completion = Completion::Manual,
                                DependencyStatus status = DependencyStatus::Available);
  ~ScriptedAppAnalytics() override;

  /// LogEvent throws std::runtime_error for this event name (empty = never).
  void ThrowOnEvent(std::string name);
  /// Completes a pending manual check on the calling thread; false when none is pending.
  bool CompleteCheck();
  /// Waits for the worker-thread check to have completed.
  void WaitForCheck() { Join(); }
  std::vector<std::string> Calls() const;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int32_t value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) override;
  void LogEvent(const std::string& name, const std::string& parameterName, double value) override;

 private:
  void RequestStop() override {}
  void Join() override;
  int StopOrder() const override { return 0; }
  void Record(const std::string& name, std::string line);

  const Completion completion_;
  const DependencyStatus status_;
  mutable std::mutex mutex_;
  std::string throwOn_;
  std::vector<std::string> calls_;
  std::function<void(DependencyStatus)> pending_;
  std::thread thread_;
};

}  // namespace platform
