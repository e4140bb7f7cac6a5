// Whether the device can reach the network now, and over what kind of link.
#pragma once

namespace platform {

/// The kinds of link a phone reports.
enum class Reachability {
  NotReachable,  ///< no link: requests will fail, do not start them
  ViaCarrier,    ///< mobile data
  ViaLocalArea,  ///< Wi-Fi or cable
};

/// Answers "is there a network" the way the phone's OS does: a hint from the link state, not a
/// promise that a server answers. Implementations: DesktopNetworkReachability and
/// FixedNetworkReachability (tests). Main thread only.
class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual Reachability Current() const = 0;
  bool IsReachable() const { return Current() != Reachability::NotReachable; }
};

}  // namespace platform
