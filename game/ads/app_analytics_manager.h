// The game's reports to the app-analytics service: named events with one parameter, and the
// boot event once the service reports itself ready.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/analytics/app_analytics.h"

namespace Vorn {

/// Static; talks only to the service boot installed. Every send does nothing until the
/// service's dependency check has succeeded, and runs inside a guard (an exception is written
/// with KQDebug::LogError, once per run to the engine log, and the caller goes on). Calls come
/// from the main thread, except what the check's completion does on the service's worker:
/// setting IsInitialized, logging and sending the boot event; all of that is thread-safe.
class AppAnalyticsManager {
 public:
  /// Event names; the member name is sent.
  enum class EventCategory : int32_t { GameScene = 0, ResultScene = 1 };
  /// Parameter names; the member name is sent.
  enum class ParameterNameType : int32_t { Result = 0, ClickButton = 1, WinStreak = 2, Score = 3 };
  /// Text parameter values; the member name is sent.
  enum class ParameterValueType : int32_t { Win = 0, Lose = 1, Next = 2, Title = 3 };

  /// Written in the boot event's log lines.
  static constexpr const char* kServiceName = "AppAnalytics";

  /// Boot hands the chosen service in (null takes it away); IsInitialized() becomes false and a
  /// check still running for the previous service is ignored when it completes. Main thread.
  static void SetService(std::shared_ptr<platform::AppAnalytics> service);
  static bool IsInitialized();

  /// Starts the dependency check. On "available": IsInitialized, an information line, the
  /// standard app-open event, then onInitialized; on any other status: an error line and
  /// onError. Both callbacks run where the check completes (possibly a worker thread).
  static void Initialize(std::function<void()> onInitialized = {}, std::function<void()> onError = {});

  /// "Boot" with "Boot" = "Boot", between two information lines.
  static void SendBootEvent();
  static void SendValueTypeEvent(EventCategory category, ParameterNameType parameterName, ParameterValueType value);
  static void SendStringEvent(EventCategory category, ParameterNameType parameterName, const std::string& value);
  static void SendIntEvent(EventCategory category, ParameterNameType parameterName, int32_t value);
  static void SendLongEvent(EventCategory category, ParameterNameType parameterName, int64_t value);
  static void SendDoubleEvent(EventCategory category, ParameterNameType parameterName, double value);
  /// "GameScene" / "Result" / "Win".
  static void SendGameWinEvent();
  /// "GameScene" / "Result" / "Lose".
  static void SendGameLoseEvent();
  /// "GameScene" / "Score" / score.
  static void SendScoreEvent(int32_t score);
  /// "ResultScene" / "ClickButton" / "Next".
  static void SendResultButtonEvent();
};

std::string_view ToString(AppAnalyticsManager::EventCategory category);
std::string_view ToString(AppAnalyticsManager::ParameterNameType name);
std::string_view ToString(AppAnalyticsManager::ParameterValueType value);

}  // namespace Vorn
