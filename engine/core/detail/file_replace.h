// Internal: the one implementation of replacing a file through an exclusive temporary, behind
// WriteFileSafely (file_io.h) and WriteFileAtomically (safe_file.h).
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/result.h"

namespace engine::detail {

/// What to do when the final name is a symbolic link: refuse with a message, or replace the link
/// itself (the rename never follows it).
enum class FinalLink { Refuse, Replace };

/// Writes `bytes` to an exclusively created temporary beside `path`, syncs it, renames it over
/// `path` and syncs the folder, which must exist. Any thread.
Result<void> ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FinalLink link);

}  // namespace engine::detail
