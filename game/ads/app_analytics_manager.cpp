// AppAnalyticsManager: the dependency check's completion and the guarded sends.
#include "game/ads/app_analytics_manager.h"

#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/enum_text.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "framework/debug/kq_debug.h"
#include "platform/analytics/analytics_workers.h"

namespace Vorn {
namespace {

using Manager = AppAnalyticsManager;

// The completion reads these from a worker: the service under a mutex, the flags atomic.
struct State {
  std::mutex mutex;
  std::shared_ptr<platform::AppAnalytics> service;
  std::atomic<bool> isInitialized{false};
  // Bumped whenever the service changes, so a check of an earlier one is ignored.
  std::atomic<uint64_t> generation{0};
  std::atomic<bool> reportedFailure{false};
};

State& S() {
  static State* s = new State();
  return *s;
}

// Calls f(service) under the lock. The service is never copied out: a copy kept by a worker
// could become the last owner and destroy the service there, joining its own thread.
template <class F>
void WithService(F&& f) {
  std::lock_guard lock(S().mutex);
  if (S().service) f(*S().service);
}

// As WithService, only while the service of `generation` is still the installed one.
template <class F>
void WithServiceOf(uint64_t generation, F&& f) {
  std::lock_guard lock(S().mutex);
  if (S().service && S().generation.load() == generation) f(*S().service);
}

void ResetState() {
  platform::StopAnalyticsWorkers();
  Manager::SetService(nullptr);
}

[[maybe_unused]] const bool kResetRegistered = [] {
  engine::EngineReset::Register("Vorn.AppAnalyticsManager", ResetState);
  return true;
}();

void ReportFailure(const std::string& text) {
  if (!S().reportedFailure.exchange(true)) engine::Log::Error("App analytics: a call failed: " + text);
}

template <class F>
void Guard(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    KQ::KQDebug::LogError(e);
    ReportFailure(e.what());
  } catch (...) {
    KQ::KQDebug::LogError("App analytics: a call failed with an unknown exception");
    ReportFailure("unknown exception");
  }
}

template <class Value>
void Send(Manager::EventCategory category, Manager::ParameterNameType parameterName, const Value& value) {
  if (!Manager::IsInitialized()) return;
  WithService([&](platform::AppAnalytics& service) {
    Guard([&] { service.LogEvent(std::string(ToString(category)), std::string(ToString(parameterName)), value); });
  });
}

}  // namespace

std::string_view ToString(Manager::EventCategory category) {
  static constexpr auto kNames = engine::MakeEnumText<Manager::EventCategory>({
      {Manager::EventCategory::GameScene, "GameScene"},
      {Manager::EventCategory::ResultScene, "ResultScene"},
  });
  return kNames.Text(category);
}

std::string_view ToString(Manager::ParameterNameType name) {
  static constexpr auto kNames = engine::MakeEnumText<Manager::ParameterNameType>({
      {Manager::ParameterNameType::Result, "Result"},
      {Manager::ParameterNameType::ClickButton, "ClickButton"},
      {Manager::ParameterNameType::WinStreak, "WinStreak"},
      {Manager::ParameterNameType::Score, "Score"},
  });
  return kNames.Text(name);
}

std::string_view ToString(Manager::ParameterValueType value) {
  static constexpr auto kNames = engine::MakeEnumText<Manager::ParameterValueType>({
      {Manager::ParameterValueType::Win, "Win"},
      {Manager::ParameterValueType::Lose, "Lose"},
      {Manager::ParameterValueType::Next, "Next"},
      {Manager::ParameterValueType::Title, "Title"},
  });
  return kNames.Text(value);
}

void Manager::SetService(std::shared_ptr<platform::AppAnalytics> service) {
  std::shared_ptr<platform::AppAnalytics> previous;
  {
    std::lock_guard lock(S().mutex);
    ++S().generation;
    S().isInitialized = false;
    S().reportedFailure = false;
    previous = std::exchange(S().service, std::move(service));
  }
  // Outside the lock: its destructor joins a check whose completion takes the lock.
  previous.reset();
}

bool Manager::IsInitialized() { return S().isInitialized.load(); }

void Manager::Initialize(std::function<void()> onInitialized, std::function<void()> onError) {
  // Resolve the debug switch here on the main thread, before a worker logs.
  (void)KQ::KQDebug::IsActiveLog();
  const uint64_t generation = S().generation.load();
  auto completion = [generation, onInitialized = std::move(onInitialized),
                     onError = std::move(onError)](platform::DependencyStatus status) {
    if (S().generation.load() != generation) return;
    Guard([&] {
      if (status != platform::DependencyStatus::Available) {
        KQ::KQDebug::LogError(std::string(kServiceName) +
                              " failed to initialize: " + std::string(platform::ToString(status)));
        if (onError) onError();
        return;
      }
      bool current = false;
      WithServiceOf(generation, [&](platform::AppAnalytics& service) {
        current = true;
        S().isInitialized = true;
        KQ::KQDebug::Log(std::string(kServiceName) + " is initialized");
        try {
          service.LogEvent(platform::AppAnalytics::kEventAppOpen);
        } catch (const std::exception& e) {
          KQ::KQDebug::LogError(std::string(kServiceName) + ": the event " + platform::AppAnalytics::kEventAppOpen +
                                " failed");
          KQ::KQDebug::LogError(e);
        }
      });
      if (current && onInitialized) onInitialized();
    });
  };
  // Only the main thread changes the service, so it may use it here without the lock; the lock
  // must not be held anyway, as a service may join an earlier check that waits for it.
  platform::AppAnalytics* service = S().service.get();
  if (!service) {
    engine::Log::Warning("App analytics: no service is installed; its events are dropped");
    return;
  }
  Guard([&] { service->CheckAndFixDependenciesAsync(std::move(completion)); });
}

void Manager::SendBootEvent() {
  if (!IsInitialized()) return;
  WithService([](platform::AppAnalytics& service) {
    KQ::KQDebug::Log(std::string("●") + kServiceName + "　Boot送信前");
    Guard([&] { service.LogEvent("Boot", "Boot", std::string("Boot")); });
    KQ::KQDebug::Log(std::string("●") + kServiceName + "　Boot送信後");
  });
}

void Manager::SendValueTypeEvent(EventCategory category, ParameterNameType parameterName, ParameterValueType value) {
  Send(category, parameterName, std::string(ToString(value)));
}
void Manager::SendStringEvent(EventCategory category, ParameterNameType parameterName, const std::string& value) {
  Send(category, parameterName, value);
}
void Manager::SendIntEvent(EventCategory category, ParameterNameType parameterName, int32_t value) {
  Send(category, parameterName, value);
}
void Manager::SendLongEvent(EventCategory category, ParameterNameType parameterName, int64_t value) {
  Send(category, parameterName, value);
}
void Manager::SendDoubleEvent(EventCategory category, ParameterNameType parameterName, double value) {
  Send(category, parameterName, value);
}
void Manager::SendGameWinEvent() {
  SendValueTypeEvent(EventCategory::GameScene, ParameterNameType::Result, ParameterValueType::Win);
}
void Manager::SendGameLoseEvent() {
  SendValueTypeEvent(EventCategory::GameScene, ParameterNameType::Result, ParameterValueType::Lose);
}
void Manager::SendScoreEvent(int32_t score) { SendIntEvent(EventCategory::GameScene, ParameterNameType::Score, score); }
void Manager::SendResultButtonEvent() {
  SendValueTypeEvent(EventCategory::ResultScene, ParameterNameType::ClickButton, ParameterValueType::Next);
}

}  // namespace Vorn
