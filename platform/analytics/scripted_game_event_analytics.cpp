// ScriptedGameEventAnalytics: recorded calls.
#include "platform/analytics/scripted_game_event_analytics.h"

#include <stdexcept>

namespace platform {

// Turns the sends of a game-analytics service into text lines a test can compare. Each send builds
// its line and hands it to Record, which throws before storing while throwOnSend is set, so a
// failed send leaves no line. Remote values take a separate path: the test delivers them, and
// reads answer from that map without recording anything.
void ScriptedGameEventAnalytics::Record(std::string line) {
  if (throwOnSend) throw std::runtime_error("scripted game-analytics failure");
  calls_.push_back(std::move(line));
}

void ScriptedGameEventAnalytics::DeliverRemoteConfig(std::map<std::string, std::string> values, bool ready) {
  // Values and flag are stored before the event goes out, so a subscriber that reads back at once
  // sees them. The map is replaced whole, so earlier keys are gone.
  remote_ = std::move(values);
  ready_ = ready;
  updated_.OnNext(engine::rx::Unit{});
}

void ScriptedGameEventAnalytics::SetBuild(std::size_t platform, const std::string& build) {
  Record("build|" + std::to_string(platform) + "|" + build);
}
void ScriptedGameEventAnalytics::Initialize() { Record("initialize"); }
void ScriptedGameEventAnalytics::SetCustomDimension01(const std::string& dimension) { Record("dimension|" + dimension); }
void ScriptedGameEventAnalytics::NewDesignEvent(const std::string& eventName) { Record("design|" + eventName); }

void ScriptedGameEventAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                                const std::optional<std::string>& progression02,
                                                const std::optional<std::string>& progression03) {
  std::string line = "progression|" + std::string(ToString(status)) + "|" + progression01;
  // An absent part leaves no empty field: Start with "Stage" alone gives
  // "progression|Start|Stage".
  if (progression02) line += "|" + *progression02;
  if (progression03) line += "|" + *progression03;
  Record(std::move(line));
}

void ScriptedGameEventAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                                       const std::string& adPlacement) {
  Record("ad|" + std::string(ToString(action)) + "|" + std::string(ToString(type)) + "|" + adSdkName + "|" +
         adPlacement);
}

std::string ScriptedGameEventAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                                 const std::string& defaultValue) const {
  // The ready flag is not consulted, so values delivered with ready false are returned too.
  const auto it = remote_.find(key);
  return it == remote_.end() ? defaultValue : it->second;
}

void ScriptedGameEventAnalytics::SubscribeAdImpressions() { Record("impressions"); }

}  // namespace platform
