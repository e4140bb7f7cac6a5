// ScriptedGameAnalytics: recorded calls.
#include "platform/analytics/scripted_game_analytics.h"

#include <stdexcept>

namespace platform {

void ScriptedGameAnalytics::Record(std::string line) {
  if (throwOnSend) throw std::runtime_error("scripted game-analytics failure");
  calls_.push_back(std::move(line));
}

void ScriptedGameAnalytics::DeliverRemoteConfig(std::map<std::string, std::string> values, bool ready) {
  remote_ = std::move(values);
  ready_ = ready;
  updated_.OnNext(engine::rx::Unit{});
}

void ScriptedGameAnalytics::SetBuild(std::size_t platform, const std::string& build) {
  Record("build|" + std::to_string(platform) + "|" + build);
}
void ScriptedGameAnalytics::Initialize() { Record("initialize"); }
void ScriptedGameAnalytics::SetCustomDimension01(const std::string& dimension) { Record("dimension|" + dimension); }
void ScriptedGameAnalytics::NewDesignEvent(const std::string& eventName) { Record("design|" + eventName); }

void ScriptedGameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                                const std::optional<std::string>& progression02,
                                                const std::optional<std::string>& progression03) {
  std::string line = "progression|" + std::string(ToString(status)) + "|" + progression01;
  if (progression02) line += "|" + *progression02;
  if (progression03) line += "|" + *progression03;
  Record(std::move(line));
}

void ScriptedGameAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                       const std::string& adPlacement) {
  Record("ad|" + std::string(ToString(action)) + "|" + std::string(ToString(type)) + "|" + adSdkName + "|" +
         adPlacement);
}

std::string ScriptedGameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                                 const std::string& defaultValue) const {
  const auto it = remote_.find(key);
  return it == remote_.end() ? defaultValue : it->second;
}

void ScriptedGameAnalytics::SubscribeAdImpressions() { Record("impressions"); }

}  // namespace platform
