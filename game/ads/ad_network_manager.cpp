// AdNetworkManager: made on first use; the engine reset drops it, so no ad "stays on screen" into
// the next run.
#include "game/ads/ad_network_manager.h"

namespace Vorn {

AdNetworkManager::AdNetworkManager() = default;

}  // namespace Vorn
