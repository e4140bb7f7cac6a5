// Which stage template the checker plays.
#pragma once

#include <filesystem>
#include <string>

namespace Vorn {

/// A stage by its template name in the content's Stage folder, or a template file on its own
/// (an editor's stage not yet in the master). Exactly one of the two is set.
struct StageSource {
  /// Template name ("Stage003"), played through StageManager::SetStageOverride.
  std::string name;
  /// A template file, played through StageManager::SetStageTemplate.
  std::filesystem::path file;

  static StageSource Named(std::string n) { return {std::move(n), {}}; }
  static StageSource File(std::filesystem::path f) { return {{}, std::move(f)}; }
  /// The name reports use: the template name, or the file's name without its extension.
  std::string DisplayName() const { return file.empty() ? name : file.stem().string(); }
};

}  // namespace Vorn
