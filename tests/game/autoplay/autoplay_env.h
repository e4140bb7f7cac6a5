// The main game on a content folder, booted headless with the desktop test ad network (its
// videos count down and close by touch, as in the program) and recorded analytics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/task/task.h"
#include "game/ads/ad_network_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/autoplay/autoplay.h"
#include "game/flow/game_manager.h"
#include "game/flow/sequence_manager.h"
#include "game/game_components.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/analytics/scripted_game_event_analytics.h"
#include "tests/support/engine_harness.h"

namespace Vorn::autoplay_test {

class AutoplayEnv {
 public:
  explicit AutoplayEnv(testing_support::HarnessOptions options = {}) : h(std::move(options)) {
    RegisterGameComponents();
    GameManager::Instance();
    // Always fill: the program's default without a script.
    ads = std::make_shared<platform::DesktopAdNetwork>(platform::TestAdScript{});
    AdNetworkManager::Instance().SetNetwork(ads);
    AdNetworkManager::Instance().Initialize();
    analytics = std::make_shared<platform::ScriptedGameEventAnalytics>();
    ProgressAnalyticsManager::SetService(analytics);
    ProgressAnalyticsManager::Initialize();
  }
  ~AutoplayEnv() {
    ProgressAnalyticsManager::SetService(nullptr);
    AdNetworkManager::Instance().Reset();
  }

  /// Opens the main game as boot does and plays `stages` stages; null when it did not finish in
  /// maxFrames.
  std::unique_ptr<AutoplayResult> Autoplay(int stages, int maxFrames) {
    SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
    AutoplayOptions options;
    options.stages = stages;
    options.lineSink = [this](const std::string& line) { lines.push_back(line); };
    engine::task::Task<AutoplayResult> play = Autoplay::Play(options);
    if (!h.StepUntil([&] { return play.IsCompleted(); }, maxFrames) || !play.IsSucceeded()) return nullptr;
    return std::make_unique<AutoplayResult>(play.GetResult());
  }

  bool AnalyticsHas(const std::string& line) const {
    for (const auto& c : analytics->Calls())
      if (c == line) return true;
    return false;
  }

  testing_support::EngineHarness h;
  std::shared_ptr<platform::DesktopAdNetwork> ads;
  std::shared_ptr<platform::ScriptedGameEventAnalytics> analytics;
  std::vector<std::string> lines;
};

}  // namespace Vorn::autoplay_test
