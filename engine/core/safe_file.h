// Files written so a crash never leaves half of one, and files read only when they are what they seem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/result.h"

namespace engine {

/// Replaces `file` with `bytes`: its folders are made, a temporary is created exclusively beside
/// it (never through a symbolic link), written, synced, renamed over the final name (a link there
/// is replaced, not followed), and the folder is synced. A reader sees the old file or the new
/// one, never a part. Any thread, for files no other thread writes.
Result<void> WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

/// The bytes of `file` when it is a regular file (not followed through a link) of at most
/// `maxBytes`. Any thread.
Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
