// The download cache: finished bundle transfers kept on disk, keyed by URL and content hash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/result.h"
#include "engine/data/bytes.h"
#include "engine/data/hash128.h"

namespace engine {

/// Bundle bodies stored under one folder, one file per (URL, hash), named by a digest of the key
/// (never by URL text). Writes are atomic, so a crash at any moment leaves no partial file that
/// a later run could load. The cache keeps its size under a bound by dropping the least recently
/// used files. Main thread only (one process uses one folder at a time).
class DownloadCache {
 public:
  static constexpr std::uint64_t kDefaultMaxBytes = 512ull << 20;

  /// A cache over folder (made when missing, refused when it is a symbolic link).
  explicit DownloadCache(std::filesystem::path folder, std::uint64_t maxBytes = kDefaultMaxBytes);

  /// The process's cache, `<persistent data>/BundleCache`; made again when the persistent data
  /// folder changes, and dropped by the engine reset.
  static DownloadCache& Default();

  const std::filesystem::path& Folder() const { return folder_; }
  std::uint64_t MaxBytes() const { return maxBytes_; }
  /// Changes the bound; evicts at once when the cache is over it.
  void SetMaxBytes(std::uint64_t maxBytes);

  /// Whether a body for (url, hash) is stored. An all-zero hash is never cached.
  bool IsCached(const std::string& url, const Hash128& hash) const;
  /// Stores the body of a finished transfer. Refused (nothing written) when status is not 2xx,
  /// the hash is all zero, the body is larger than the bound or does not open as a bundle.
  Result<void> Store(const std::string& url, const Hash128& hash, int status, ByteView body);
  /// The stored body; marks it as just used.
  Result<Bytes> Read(const std::string& url, const Hash128& hash);
  /// Opens the stored bundle. A stored file that no longer opens is removed.
  Result<AssetBundleHandle> Open(const std::string& url, const Hash128& hash, const BundleLimits& limits = {});
  /// Forgets one body; false when none was stored.
  bool Remove(const std::string& url, const Hash128& hash);
  /// Forgets every body.
  Result<void> Clear();

  /// Bytes of all stored bodies.
  std::uint64_t TotalBytes() const;
  /// Stored files, least recently used first.
  std::vector<std::filesystem::path> Files() const;
  /// The file a key is stored under (whether or not it is stored).
  std::filesystem::path PathFor(const std::string& url, const Hash128& hash) const;

 private:
  struct FileInfo {
    std::filesystem::path path;
    std::uint64_t size = 0;
    std::int64_t stamp = 0;
  };
  Result<void> EnsureFolder() const;
  std::vector<FileInfo> Scan() const;
  void Evict(const std::filesystem::path& keep);
  std::int64_t NextStamp();

  std::filesystem::path folder_;
  std::uint64_t maxBytes_;
  std::int64_t lastStamp_ = 0;
};

}  // namespace engine
