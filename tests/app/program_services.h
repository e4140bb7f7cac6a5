// The program's boot registrations for tests that run engine::Application::Run as `vorn` does:
// its components, the desktop ad network and the other desktop services. Once per process, so
// every test executable that runs the program sees them exactly once, in any order.
#pragma once

#include <memory>

#include "engine/runtime/runtime.h"
#include "game/ads/ad_network_manager.h"
#include "game/editor/editor_components.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "platform/ads/desktop_ad_network.h"

namespace testing_support {

inline void RegisterLikeTheProgram() {
  static const bool registered = [] {
    engine::Runtime::AddComponentRegistration(Vorn::RegisterGameComponents);
    engine::Runtime::AddComponentRegistration(Vorn::RegisterEditorComponents);
    engine::Runtime::AddComponentRegistration(
        [] { Vorn::AdNetworkManager::Instance().SetNetwork(std::make_shared<platform::DesktopAdNetwork>()); });
    engine::Runtime::AddComponentRegistration([] { Vorn::InstallServices(Vorn::MakeDesktopServices()); });
    return true;
  }();
  (void)registered;
}

}  // namespace testing_support
