// DeviceModelName over uname(2).
#include "platform/device/device_model.h"

#include <sys/utsname.h>

namespace platform {

std::string DeviceModelName() {
  utsname names{};
  if (uname(&names) != 0) return "Unknown";
  // The first operand must be a std::string, because + cannot join two char arrays.
  return std::string(names.sysname) + " " + names.machine;
}

}  // namespace platform
