// gzip streams (RFC 1952) in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine {

struct GzipOptions {
  int level = 6;
  std::uint32_t mtime = 0;
  std::uint8_t os = 255;
};

/// One gzip member with the given header fields and no file name. Any thread.
Result<Bytes> GzipCompress(ByteView data, const GzipOptions& options = {});
/// All members, concatenated; more than maxOutput bytes is an error. Any thread.
Result<Bytes> GzipDecompress(ByteView data, std::size_t maxOutput);

}  // namespace engine
