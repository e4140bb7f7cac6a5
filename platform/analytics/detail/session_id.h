// A random id per run, written in every analytics line.
#pragma once

#include <string>

namespace platform::detail {

/// 32 hex digits from the system's random source, made once per process. Any thread.
const std::string& RunSessionId();

}  // namespace platform::detail
