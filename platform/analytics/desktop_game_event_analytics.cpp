// DesktopGameEventAnalytics: SDK calls as records, remote configuration from file or collector.
#include "platform/analytics/desktop_game_event_analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "platform/analytics/detail/spool_setup.h"

namespace platform {
namespace {

AnalyticsRecord Record(const char* kind, std::vector<AnalyticsField> fields) {
  return AnalyticsRecord{std::chrono::system_clock::now(), kind, std::move(fields)};
}

}  // namespace

DesktopGameEventAnalytics::DesktopGameEventAnalytics(DesktopAnalyticsOptions options)
    : dataDir_(detail::DataDirOf(options)), inbox_(std::make_unique<detail::MainThreadInbox>()) {
  detail::SpoolOptions spool = detail::MakeSpoolOptions(options, dataDir_, kServiceName, kFileName, *inbox_);
  // The collector may answer with configuration; it is applied on the main thread.
  detail::MainThreadInbox* inbox = inbox_.get();
  spool.onReply = [this, inbox](const std::string& body) {
    if (body.find("remoteConfig") == std::string::npos) return;
    inbox->Post([this, body] { ApplyRemoteConfig(body, "the collector's reply"); });
  };
  spool_ = std::make_unique<detail::EventSpool>(std::move(spool));
}

DesktopGameEventAnalytics::~DesktopGameEventAnalytics() {
  // The worker first: its reply handler posts to the inbox.
  spool_.reset();
  inbox_.reset();
}

void DesktopGameEventAnalytics::SetBuild(std::size_t platform, const std::string& build) {
  if (platform >= buildValues_.size()) return;
  buildValues_[platform] = build;
}

void DesktopGameEventAnalytics::Initialize() {
  spool_->Enqueue(Record("initialize", {{"platform", builds_[0]}, {"build", buildValues_[0]}}));
  const std::filesystem::path file = dataDir_ / kRemoteConfigFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  engine::Result<std::string> text = engine::ReadInputFile(file);
  if (!text) {
    engine::Log::Error(std::string(kServiceName) + ": " + text.ErrorText() + "; the remote configuration is ignored");
    return;
  }
  const std::string body = "{\"remoteConfig\":" + *text + "}";
  // As from the real service, the values arrive on a later frame, after the game subscribed.
  inbox_->Post([this, body] { ApplyRemoteConfig(body, kRemoteConfigFileName); });
}

void DesktopGameEventAnalytics::ApplyRemoteConfig(const std::string& json, const std::string& source) {
  const auto parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.contains("remoteConfig") || !parsed["remoteConfig"].is_object()) {
    engine::Log::Error(std::string(kServiceName) + ": the remote configuration in " + source +
                       " is not a JSON object; it is ignored");
    return;
  }
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : parsed["remoteConfig"].items())
    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  const bool changed = !remoteReady_ || values != remote_;
  remote_ = std::move(values);
  remoteReady_ = true;
  if (changed) remoteUpdated_.OnNext(engine::rx::Unit{});
}

std::string DesktopGameEventAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                                const std::string& defaultValue) const {
  const auto it = remote_.find(key);
  return it == remote_.end() ? defaultValue : it->second;
}

void DesktopGameEventAnalytics::SetCustomDimension01(const std::string& dimension) {
  spool_->Enqueue(Record("dimension", {{"customDimension01", dimension}}));
}

void DesktopGameEventAnalytics::NewDesignEvent(const std::string& eventName) {
  spool_->Enqueue(Record("design", {{"eventName", eventName}}));
}

void DesktopGameEventAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                               const std::optional<std::string>& progression02,
                                               const std::optional<std::string>& progression03) {
  std::vector<AnalyticsField> fields;
  fields.reserve(4);
  fields.push_back({"status", std::string(ToString(status))});
  fields.push_back({"progression01", progression01});
  if (progression02) fields.push_back({"progression02", *progression02});
  if (progression03) fields.push_back({"progression03", *progression03});
  spool_->Enqueue(Record("progression", std::move(fields)));
}

void DesktopGameEventAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                      const std::string& adPlacement) {
  spool_->Enqueue(Record("ad", {{"adAction", std::string(ToString(action))},
                                {"adType", std::string(ToString(type))},
                                {"adSdkName", adSdkName},
                                {"adPlacement", adPlacement}}));
}

void DesktopGameEventAnalytics::SubscribeAdImpressions() {
  // The desktop ad network reports no revenue; the subscription itself is what is recorded.
  spool_->Enqueue(Record("impressions", {{"subscribed", true}}));
}

bool DesktopGameEventAnalytics::Flush(std::chrono::milliseconds timeout) { return spool_->Flush(timeout); }

uint64_t DesktopGameEventAnalytics::DeliveredBytes() const { return spool_->DeliveredOffset(); }

}  // namespace platform
