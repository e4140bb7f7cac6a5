// ProgressAnalyticsManager: the event forms and the guard around every service call.
#include "game/ads/progress_analytics_manager.h"

#include <charconv>
#include <exception>

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/rx/disposable.h"
#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"
#include "game/ads/ad_network_manager.h"
#include "platform/analytics/analytics_workers.h"

namespace Vorn {
namespace {

struct State {
  std::shared_ptr<platform::GameEventAnalytics> service;
  bool isInitialized = false;
  int32_t interstitialIntervalSeconds = ProgressAnalyticsManager::kDefaultInterstitialIntervalSeconds;
  engine::rx::Disposable remoteConfig;
  bool reportedFailure = false;
};

State& S() {
  static State* s = new State();
  return *s;
}

void ResetState() {
  State& s = S();
  s.remoteConfig.Dispose();
  // Swapped out first: a service's destructor may still reach the manager.
  auto service = std::move(s.service);
  s = State();
  service.reset();
}

[[maybe_unused]] const bool kResetRegistered = [] {
  // Every analytics worker is stopped first, side by side, so their last delivery attempts share
  // one time budget instead of running one after the other as each service goes.
  engine::EngineReset::Register("Vorn.ProgressAnalyticsManager", [] {
    platform::StopAnalyticsWorkers();
    ResetState();
  });
  return true;
}();

template <class F>
void Guard(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    KQ::KQDebug::LogError(e);
    if (!S().reportedFailure) engine::Log::Error(std::string("Game analytics: a call failed: ") + e.what());
    S().reportedFailure = true;
  } catch (...) {
    KQ::KQDebug::LogError("Game analytics: a call failed with an unknown exception");
    if (!S().reportedFailure) engine::Log::Error("Game analytics: a call failed with an unknown exception");
    S().reportedFailure = true;
  }
}

// 32-bit integer text as the platform's integer parser takes it: optional blanks and sign.
std::optional<int32_t> ParseInt32(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  int32_t value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void ProgressAnalyticsManager::SetService(std::shared_ptr<platform::GameEventAnalytics> service) {
  ResetState();
  S().service = std::move(service);
}

platform::GameEventAnalytics* ProgressAnalyticsManager::Service() { return S().service.get(); }
bool ProgressAnalyticsManager::IsInitialized() { return S().isInitialized; }
int32_t ProgressAnalyticsManager::InterstitialIntervalSeconds() { return S().interstitialIntervalSeconds; }

void ProgressAnalyticsManager::Initialize() {
  platform::GameEventAnalytics* service = Service();
  if (!service) {
    engine::Log::Warning("Game analytics: no service is installed; its events are dropped");
    return;
  }
  UpdateBuildNumber();
  Guard([&] { service->Initialize(); });
  S().isInitialized = true;
  Guard([&] {
    S().remoteConfig.Dispose();
    S().remoteConfig =
        service->OnRemoteConfigsUpdated().Subscribe([](engine::rx::Unit) { OnRemoteConfigValueUpdated(); });
  });
  SetDimension("Release");
  Guard([&] { service->SubscribeAdImpressions(); });
}

void ProgressAnalyticsManager::UpdateBuildNumber() {
  platform::GameEventAnalytics* service = Service();
  if (!service) return;
  Guard([&] {
    for (std::size_t i = 0; i < service->PlatformCount(); ++i) service->SetBuild(i, "1.0");
  });
}

void ProgressAnalyticsManager::SetDimension(const std::string& dimension) {
  if (!IsInitialized() || !Service()) return;
  Guard([&] { Service()->SetCustomDimension01(dimension); });
}

void ProgressAnalyticsManager::SendBootEvent() { SendDesignEvent("Boot"); }

void ProgressAnalyticsManager::SendDesignEvent(const std::string& value) {
  if (!IsInitialized() || !Service()) return;
  Guard([&] { Service()->NewDesignEvent(value); });
}

void ProgressAnalyticsManager::SendEvent(const ProgressAnalyticsEventData& data, int param) {
  SendEvent(data, std::optional<std::string>(std::to_string(param)));
}

void ProgressAnalyticsManager::SendEvent(const ProgressAnalyticsEventData& data,
                                         const std::optional<std::string>& param) {
  using platform::ProgressionStatus;
  switch (data.Status()) {
    case ProgressionStatus::Undefined: {
      const std::string value = data.Value().value_or("");
      SendDesignEvent(param ? value + ":" + *param : value);
      return;
    }
    case ProgressionStatus::Start:
    case ProgressionStatus::Complete:
    case ProgressionStatus::Fail: {
      const auto& values = data.Values();
      if (values.size() == 2)
        SendProgressionEvent(data.Status(), values[0], values[1], param);
      else if (values.size() == 1)
        SendProgressionEvent(data.Status(), values[0], param);
      else
        engine::Log::Error("Progress Count is over!");
      return;
    }
  }
  engine::Log::Error("Unknown ProgressionStatus:" + std::to_string(static_cast<int32_t>(data.Status())));
}

void ProgressAnalyticsManager::SendProgressionEvent(platform::ProgressionStatus status, const std::string& progress01,
                                                    const std::optional<std::string>& progress02,
                                                    const std::optional<std::string>& progress03) {
  if (!IsInitialized() || !Service()) return;
  Guard([&] { Service()->NewProgressionEvent(status, progress01, progress02, progress03); });
}

void ProgressAnalyticsManager::NewAdEvent(platform::AdAction adAction, platform::AdType adType) {
  if (KQ::BasicConfig::IsDebugModeActive())
    engine::Log::Info("ProgressAnalyticsManager.NewAdEvent: " + std::string(platform::ToString(adAction)) + " " +
                      std::string(platform::ToString(adType)));
  platform::GameEventAnalytics* service = Service();
  if (!service) return;
  // The identifier is the ad binding's: each SDK is known to the analytics service by its own.
  const platform::AdNetwork* network = AdNetworkManager::Instance().Network();
  const std::string networkName = network ? network->NetworkName() : std::string(kNoAdNetworkName);
  Guard([&] { service->NewAdEvent(adAction, adType, networkName, kAdPlacement); });
}

void ProgressAnalyticsManager::OnRemoteConfigValueUpdated() {
  platform::GameEventAnalytics* service = Service();
  if (!service) return;
  Guard([&] {
    if (!service->IsRemoteConfigsReady()) return;
    const std::string text = service->GetRemoteConfigsValueAsString(kAdIntervalKey, "60");
    S().interstitialIntervalSeconds = ParseInt32(text).value_or(kDefaultInterstitialIntervalSeconds);
  });
}

}  // namespace Vorn
