// CheckStageMaster: numbering and template files.
#include "game/check/stage_master_check.h"

#include <map>
#include <system_error>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace Vorn {

StageMasterCheck CheckStageMaster(const std::vector<StageMaster::Param>& entries,
                                  const std::filesystem::path& stageFolder,
                                  const std::function<bool(const std::string& name)>& served) {
  StageMasterCheck check;
  if (entries.empty()) check.problems.push_back("the stage master has no entries");
  const int n = static_cast<int>(entries.size());
  std::map<int, int> uses;
  for (const StageMaster::Param& p : entries) ++uses[p.StageNo()];
  for (const auto& [no, count] : uses) {
    if (no < 1 || no > n)
      check.problems.push_back("stage number " + std::to_string(no) + " is outside 1.." + std::to_string(n));
    if (count > 1)
      check.problems.push_back("stage number " + std::to_string(no) + " is used " + std::to_string(count) + " times");
  }
  for (int no = 1; no <= n; ++no)
    if (!uses.count(no)) check.problems.push_back("stage number " + std::to_string(no) + " is missing");

  for (const StageMaster::Param& p : entries) {
    StageMasterCheck::Entry entry{p, {}};
    const std::string& name = p.ResourceName();
    if (auto checked = engine::ContentPaths::CheckName(name); !checked) {
      entry.problems.push_back("the template name '" + engine::Clipped(name) + "' is refused: " + checked.ErrorText());
    } else if (!served || !served(name)) {
      std::error_code ec;
      const std::filesystem::path file = stageFolder / (name + ".json");
      if (!std::filesystem::is_regular_file(file, ec))
        entry.problems.push_back("the template " + file.string() + " is missing");
    }
    check.entries.push_back(std::move(entry));
  }
  return check;
}

}  // namespace Vorn
