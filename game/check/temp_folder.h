// A folder of the checker's own under the system's temporary folder, removed with everything in
// it when it goes; what a killed run leaves behind is removed by the next run.
#pragma once

#include <filesystem>

namespace Vorn {

/// Makes a fresh, private (mode 0700) folder inside this process's run folder
/// "<tmp>/vorn-stage-<uid>/run-<pid>-XXXXXX", which goes when the process exits normally. The
/// first TempFolder of a process also removes the run folders of processes that are gone
/// (killed, crashed). Its path is empty when none could be made. Any thread.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace Vorn
