// Installing the chosen services, and the desktop choice.
#include "game/services/game_services.h"

#include <cstdlib>

#include "engine/core/engine_reset.h"
#include "game/ads/ad_network_manager.h"
#include "game/ads/app_analytics_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "platform/ads/desktop_ad_network.h"
#include "platform/analytics/desktop_app_analytics.h"
#include "platform/analytics/desktop_game_event_analytics.h"
#include "platform/social/desktop_social.h"

namespace Vorn {
namespace {

std::shared_ptr<platform::Social>& Social() {
  static auto* social = new std::shared_ptr<platform::Social>();
  return *social;
}

[[maybe_unused]] const bool kResetRegistered = [] {
  engine::EngineReset::Register("Vorn.GameServices.social", [] { Social().reset(); });
  return true;
}();

}  // namespace

void InstallServices(GameServices services) {
  AdNetworkManager::Instance().SetNetwork(std::move(services.adNetwork));
  ProgressAnalyticsManager::SetService(std::move(services.gameAnalytics));
  AppAnalyticsManager::SetService(std::move(services.appAnalytics));
  Social() = std::move(services.social);
}

platform::Social* SocialService() { return Social().get(); }

GameServices MakeDesktopServices() {
  platform::DesktopAnalyticsOptions options;
  if (const char* url = std::getenv(platform::DesktopAnalyticsOptions::kUploadUrlVariable)) options.uploadUrl = url;
  GameServices services;
  services.adNetwork = std::make_shared<platform::DesktopAdNetwork>();
  services.gameAnalytics = std::make_shared<platform::DesktopGameEventAnalytics>(options);
  services.appAnalytics = std::make_shared<platform::DesktopAppAnalytics>(options);
  services.social = std::make_shared<platform::DesktopSocial>();
  return services;
}

}  // namespace Vorn
