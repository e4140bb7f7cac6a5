// AdNetworkManager: its state joins the engine reset, so no ad "stays on screen" into the next run.
#include "game/ads/ad_network_manager.h"

#include "engine/core/engine_reset.h"

namespace Vorn {

AdNetworkManager::AdNetworkManager() {
  engine::EngineReset::Register("Vorn.AdNetworkManager", [this] {
    isRewardShowing_ = false;
    isInterstitialShowing_ = false;
  });
}

}  // namespace Vorn
