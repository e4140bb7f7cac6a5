// DesktopNetworkReachability: the environment's override.
#include "platform/device/desktop_network_reachability.h"

#include <cstdlib>
#include <string_view>

namespace platform {

// The match is exact and case-sensitive: "offline" forces NotReachable, while "Offline", an empty
// value or an unset variable leaves override_ empty, so Current() answers ViaLocalArea.
DesktopNetworkReachability::DesktopNetworkReachability() {
  const char* env = std::getenv("VORN_NETWORK");
  const std::string_view v = env ? env : "";
  if (v == "offline") override_ = Reachability::NotReachable;
  if (v == "carrier") override_ = Reachability::ViaCarrier;
}

}  // namespace platform
