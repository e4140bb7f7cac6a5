// gzip (RFC 1952) compression and decompression of whole buffers in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine {

/// The gzip header's fields and the deflate effort. No file name is written, so equal input and
/// options give byte-identical output (signatures and content hashes over the result hold).
struct GzipOptions {
  int level = 6;            ///< 0 (store) .. 9 (smallest); -1 is zlib's default (6)
  std::uint32_t mtime = 0;  ///< the header's modification time, seconds since 1970; 0 = none
  std::uint8_t os = 255;    ///< the header's OS byte; 255 = unknown
};

/// One gzip member holding `data`. An error only for a level outside -1..9 or out of memory. Any thread.
Result<Bytes> GzipCompress(ByteView data, const GzipOptions& options = {});

/// The data of a gzip stream; several members one after another are concatenated, as `gzip -d`
/// does. Bytes that are not gzip (trailing ones included), a bad CRC or length, a stream cut
/// short and output over `maxOutput` bytes ("output larger than N bytes") are errors. Any thread.
Result<Bytes> GzipDecompress(ByteView data, std::size_t maxOutput);

}  // namespace engine
