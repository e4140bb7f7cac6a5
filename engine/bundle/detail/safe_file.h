// Internal: the one way this module writes and reads its files: atomic replacement, capped reads,
// no symlink followed.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine::detail {

/// Writes bytes to path through a temporary created exclusively in the same folder
/// (`<name>.tmp-XXXXXX`), fsyncs it, renames it over path and fsyncs the folder. A symlink at
/// path is refused. A crash at any moment leaves either the old file or the new one, plus at most
/// a temporary that nothing reads.
Result<void> ReplaceFileContents(const std::filesystem::path& path, ByteView bytes);

/// The contents of a regular file of at most maxBytes; symlinks, folders and devices are refused.
/// With touchStamp set, the file's modification time is set to it (nanoseconds since the epoch).
Result<Bytes> ReadRegularFileCapped(const std::filesystem::path& path, std::uint64_t maxBytes,
                                    std::int64_t touchStamp = 0);

/// Whether name is a temporary ReplaceFileContents makes.
bool IsTemporaryName(const std::string& name);

}  // namespace engine::detail
