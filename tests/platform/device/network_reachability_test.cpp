// Reachability: the desktop's default and its environment override, and the installed double.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/desktop_network_reachability.h"
#include "platform/device/device_services.h"
#include "platform/device/fixed_network_reachability.h"

namespace platform {
namespace {

TEST(NetworkReachability, DesktopIsReachableUnlessTheEnvironmentOrAnOverrideSaysNot) {
  struct Case {
    const char* env;
    Reachability expected;
  };
  for (const Case& c : {Case{nullptr, Reachability::ViaLocalArea}, Case{"offline", Reachability::NotReachable},
                        Case{"carrier", Reachability::ViaCarrier}, Case{"nonsense", Reachability::ViaLocalArea}}) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    if (c.env)
      ::setenv("VORN_NETWORK", c.env, 1);
    else
      ::unsetenv("VORN_NETWORK");
    DesktopNetworkReachability r;
    EXPECT_EQ(r.Current(), c.expected);
    EXPECT_EQ(r.IsReachable(), c.expected != Reachability::NotReachable);
  }
  ::unsetenv("VORN_NETWORK");
  DesktopNetworkReachability r;
  r.SetOverride(Reachability::NotReachable);
  EXPECT_FALSE(r.IsReachable());
  r.SetOverride(std::nullopt);
  EXPECT_TRUE(r.IsReachable());
}

TEST(NetworkReachability, TestsReachTheInstalledDouble) {
  auto fixed = std::make_shared<FixedNetworkReachability>();
  DeviceServices chosen;
  chosen.reachability = fixed;
  DeviceServices::Install(chosen);
  EXPECT_TRUE(DeviceServices::Current().reachability->IsReachable());
  fixed->Set(Reachability::NotReachable);
  EXPECT_FALSE(DeviceServices::Current().reachability->IsReachable());
  // Without an install the offline set still answers.
  DeviceServices::Install({});
  ASSERT_NE(DeviceServices::Current().reachability, nullptr);
}

}  // namespace
}  // namespace platform
