// The device model text the operating system reports, as phones report their model name.
#pragma once

#include <string>

namespace platform {

/// On the desktop: the kernel's system name and machine, "Linux x86_64"; "Unknown" when the
/// system does not say. Any thread.
std::string DeviceModelName();

}  // namespace platform
