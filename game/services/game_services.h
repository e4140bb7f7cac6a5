// The outside services the game talks to, chosen by the program at boot and handed in here.
#pragma once

#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/analytics/app_analytics.h"
#include "platform/analytics/game_event_analytics.h"
#include "platform/social/social.h"

namespace Vorn {

/// One implementation per service: the desktop stand-ins, test doubles, or a phone binding.
/// Any may be null (that service is then off).
struct GameServices {
  std::shared_ptr<platform::GameEventAnalytics> gameAnalytics;
  std::shared_ptr<platform::AppAnalytics> appAnalytics;
  std::shared_ptr<platform::Social> social;
  std::shared_ptr<platform::AdNetwork> adNetwork;
};

/// Hands each service to the part of the game that uses it, replacing what was installed.
/// The engine reset takes them away again. Main thread.
void InstallServices(GameServices services);
/// The installed social SDK, or null.
platform::Social* SocialService();

/// The desktop stand-ins, writing under the engine's data folder; the analytics collector URL
/// comes from $VORN_ANALYTICS_URL. Main thread, after the engine booted.
GameServices MakeDesktopServices();

}  // namespace Vorn
