// The desktop (POSIX) processes: posix_spawn, pipes and poll, waitpid, /proc.
#pragma once

#include <string_view>

#include "platform/process/processes.h"

namespace platform {

/// Processes over posix_spawn (children inherit our environment), poll on the children's pipes,
/// waitpid, sched_getaffinity and /proc/self. Holds no state of its own. Main thread only.
class DesktopProcesses final : public Processes {
 public:
  std::vector<ChildResult> RunAll(const std::vector<std::vector<std::string>>& commands, int jobs) override;
  engine::Result<std::unique_ptr<ChildProcess>> Start(const std::vector<std::string>& argv,
                                                      const std::filesystem::path& outputFile) override;
  ChildResult RunForked(const std::function<std::string()>& work) override;
  int AvailableCores() override;
  std::filesystem::path SelfExecutable() override;
  int64_t ResidentMemoryKb() override;

  /// The VmRSS value in kB of a /proc/<pid>/status text; -1 when it has no such line. Any thread.
  static int64_t ParseResidentMemoryKb(std::string_view statusText);
};

}  // namespace platform
