// The desktop's reachability: a desktop is taken to be on a local network unless told otherwise.
#pragma once

#include <optional>

#include "platform/device/network_reachability.h"

namespace platform {

/// ViaLocalArea, unless the environment says `VORN_NETWORK=offline` (or `carrier`) when made, or
/// SetOverride says otherwise. A desktop has no cheap, honest link test, and a wrong "offline"
/// would block features that would have worked. Main thread only.
class DesktopNetworkReachability final : public NetworkReachability {
 public:
  DesktopNetworkReachability();
  Reachability Current() const override { return override_.value_or(Reachability::ViaLocalArea); }
  /// Forces an answer; nullopt goes back to the default.
  void SetOverride(std::optional<Reachability> value) { override_ = value; }

 private:
  std::optional<Reachability> override_;
};

}  // namespace platform
