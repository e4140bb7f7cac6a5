// BuildAppInfo: the version the build system passed in.
#include "platform/device/app_info.h"

#ifndef VORN_VERSION_NAME
#error "VORN_VERSION_NAME must come from the project version (platform/CMakeLists.txt)"
#endif

namespace platform {

std::string BuildAppInfo::BuildVersionName() { return VORN_VERSION_NAME; }
std::string BuildAppInfo::VersionName() const { return BuildVersionName(); }

}  // namespace platform
