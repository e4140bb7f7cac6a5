// How much memory the process holds resident, for the soak's growth check.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

/// The process's resident set (VmRSS of /proc/self/status) in kB; -1 where it cannot be read
/// (no /proc). Any thread.
int64_t ResidentMemoryKb();

/// The VmRSS value in kB of a /proc/<pid>/status text; -1 when it has no such line.
int64_t ParseResidentMemoryKb(std::string_view statusText);

}  // namespace Vorn
