// The app-analytics SDK's contract: a dependency check that completes later, and named events
// with one parameter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Outcome of the dependency check, with the SDK's members.
enum class DependencyStatus : int32_t {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};

/// The member's name ("Available", "UnavailableOther"); "" for a value that is no member.
std::string_view ToString(DependencyStatus status);

/// One app-analytics service, chosen at boot and handed to the game. Every method is safe from
/// any thread (the dependency check's completion sends from a worker).
class AppAnalytics {
 public:
  /// The SDK's standard app-open event.
  static constexpr const char* kEventAppOpen = "app_open";

  virtual ~AppAnalytics() = default;

  /// Checks and fixes the SDK's dependencies. onCompleted runs once, later, never inside this
  /// call, and may run on a worker thread; the service joins that thread when it stops.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onCompleted) = 0;
  /// An event without parameters.
  virtual void LogEvent(const std::string& name) = 0;
  /// An event with one parameter of text, 32-bit, 64-bit or double value.
  virtual void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, int32_t value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, int64_t value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, double value) = 0;
};

}  // namespace platform
