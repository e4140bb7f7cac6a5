// Reading input files and writing output files the one safe way: inputs are regular files under a
// size cap, outputs go through an exclusively created temporary and a rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

/// The largest input file read by default (scripts, stages, scenes, masters, configurations):
/// far above any real one, small enough that a wrong file cannot exhaust memory.
inline constexpr std::uintmax_t kMaxInputFileBytes = 16u << 20;

/// The whole of `path`, which must be a regular file (a symlink to one is fine) of at most
/// `maxBytes`. A FIFO, a device, a folder or a larger file is refused before anything is read,
/// so the call never blocks or reads without end. Any thread.
Result<std::string> ReadInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxInputFileBytes);

/// Replaces `path` with `bytes` durably or leaves it as it was: the bytes go into a temporary
/// created exclusively beside it (never following a symlink), which is flushed to disk and renamed
/// over `path`, and the folder is flushed. The folder must exist (nothing is created); a `path`
/// that is a symlink or not a regular file is refused. A new file gets 0666 less the umask, an
/// existing one keeps its permissions. Any thread; concurrent writers of one path: the last
/// rename wins.
Result<void> WriteFileSafely(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
