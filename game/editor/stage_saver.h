// Saving a stage: its template file and its stage master entry, in the reviewed file format, and
// the checks that refuse a stage the game or the stage checker would refuse.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/editor/stage_document.h"

namespace Vorn {

/// What a save did: saved, or the reasons it refused (one line each, for the editor to show).
struct StageSaveResult {
  bool saved = false;
  std::vector<std::string> reasons;
};

/// The reasons saving `document` into contentDir would be refused; empty when it may be saved.
/// Static rules: a plain resource name, a start point, a goal, at least one pin, a stage number
/// no other entry takes, a resource name no other entry uses and, unless the document was loaded
/// from it, no existing stage file of that name, and the master after the change numbered exactly 1..N in order with
/// every other entry's template present. Then the stage is instantiated headless under a scratch object (with
/// StageController::Initialize) and every error line it logs is a reason. Needs a booted engine (an active scene, the
/// game's components registered). Main thread only.
std::vector<std::string> StageSaveProblems(const StageDocument& document, const std::filesystem::path& contentDir);

/// Checks (StageSaveProblems) and, when nothing is wrong, writes
/// <contentDir>/addressables/Stage/<resourceName>.json and the stage's entry of
/// <contentDir>/resources/MasterDataManager.json (replacing the entry of LoadedName() or of
/// the resource name, else appended). Both files are written to a temporary file and renamed.
/// A write failure is a reason too. Main thread only.
StageSaveResult SaveStage(const StageDocument& document, const std::filesystem::path& contentDir);
/// The same, and on success the document takes the saved resource name as its LoadedName, so
/// saving it again (or after a rename) replaces what this save wrote.
StageSaveResult SaveStage(StageDocument& document, const std::filesystem::path& contentDir);

/// What rewriting one stage in the saved format did.
struct StageFormatResult {
  bool ok = false;       ///< read and written (or already in the format)
  bool changed = false;  ///< some byte of the template or the master file changed
  std::vector<std::string> reasons;
};

/// Loads stage resourceName from contentDir and writes it back through the saving code (template
/// and master entry; other master entries untouched in value). No checks beyond reading: the
/// stage checker reports problems. Files are rewritten only when their bytes differ. Any thread
/// (touches no engine state).
StageFormatResult FormatStage(const std::filesystem::path& contentDir, const std::string& resourceName);

/// The template file's path for a resource name in contentDir.
std::filesystem::path StageTemplatePath(const std::filesystem::path& contentDir, const std::string& resourceName);
/// The stage master file's path in contentDir.
std::filesystem::path StageMasterPath(const std::filesystem::path& contentDir);

}  // namespace Vorn
