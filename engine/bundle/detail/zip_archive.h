// Internal: thin RAII over libzip for reading a bundle from memory and writing one to memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine::detail {

/// What the central directory says of one entry.
struct ZipEntryInfo {
  std::string name;
  std::uint64_t size = 0;            ///< decompressed, as declared
  std::uint64_t compressedSize = 0;  ///< as stored
};

/// A zip archive opened read-only over bytes it does not own (they must outlive it).
class ZipReader {
 public:
  static Result<std::unique_ptr<ZipReader>> Open(ByteView bytes);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  const std::vector<ZipEntryInfo>& Entries() const { return entries_; }
  /// The whole entry, decompressed and CRC-checked. Never more than the declared size is
  /// inflated, so a lying header cannot make it grow past what was checked against the caps.
  Result<Bytes> Read(std::size_t index) const;

 private:
  ZipReader() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<ZipEntryInfo> entries_;
};

/// One entry to write.
struct ZipEntry {
  std::string name;
  Bytes data;
};

/// A zip archive of the entries in the order given, deflated, every entry with the same fixed
/// time and attributes, so the same entries give the same bytes.
Result<Bytes> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace engine::detail
