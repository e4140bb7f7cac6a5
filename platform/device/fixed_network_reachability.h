// A reachability a test sets by hand.
#pragma once

#include "platform/device/network_reachability.h"

namespace platform {

/// Answers what was last Set (ViaLocalArea at first). Main thread only.
class FixedNetworkReachability final : public NetworkReachability {
 public:
  explicit FixedNetworkReachability(Reachability value = Reachability::ViaLocalArea) : value_(value) {}
  Reachability Current() const override { return value_; }
  void Set(Reachability value) { value_ = value; }

 private:
  Reachability value_;
};

}  // namespace platform
