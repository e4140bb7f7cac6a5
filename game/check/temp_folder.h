// A folder of the checker's own under the system's temporary folder, removed with everything in
// it when it goes.
#pragma once

#include <filesystem>

namespace Vorn {

/// Makes a fresh, private (mode 0700) folder "vorn-stage-XXXXXX" under the temporary folder; its
/// path is empty when none could be made. Any thread.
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
