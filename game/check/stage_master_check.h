// Checks of the stage master that need no play: its numbering and each entry's template.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/stage/stage_master.h"

namespace Vorn {

/// What the master check found.
struct StageMasterCheck {
  /// Problems of the master as a whole: empty, numbers missing from 1..N, used twice, or out of
  /// that range.
  std::vector<std::string> problems;
  /// Per entry, in authored order: the entry and what is wrong with it (a refused or missing
  /// template name).
  struct Entry {
    StageMaster::Param param;
    std::vector<std::string> problems;
  };
  std::vector<Entry> entries;
};

/// Checks that the entries are numbered exactly 1..N (N = the number of entries, in any order)
/// and that each entry's template name is a content name with a file `<stageFolder>/<name>.json`,
/// or one `served` says an asset server delivers. Reads the file system only. Any thread.
StageMasterCheck CheckStageMaster(const std::vector<StageMaster::Param>& entries,
                                  const std::filesystem::path& stageFolder,
                                  const std::function<bool(const std::string& name)>& served = {});

}  // namespace Vorn
