// The catalogue of one platform's bundles: dependencies, content hash, size and flag per bundle,
// stored as a gzip-compressed binary file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/result.h"
#include "engine/data/bytes.h"
#include "engine/data/hash128.h"

namespace KQ::AssetBundle {

/// Built once per loader start and read-only after. Names are expected in lower case: lookups
/// lower-case the asked name. Main thread only (reading may run on any one thread).
class CustomAssetBundleManifest {
 public:
  /// Largest decompressed manifest read; beyond it the stream is taken for a bomb.
  static constexpr std::size_t kMaxContentBytes = 64u << 20;

  /// One bundle's record.
  class Info {
   public:
    Info() = default;
    Info(std::vector<std::string> dependencies, engine::Hash128 hash, std::int64_t fileSize, bool byPlatform)
        : dependencies_(std::move(dependencies)), hash_(hash), fileSize_(fileSize), byPlatform_(byPlatform) {}
    /// Direct dependencies, as the build tool named them.
    const std::vector<std::string>& Dependencies() const { return dependencies_; }
    /// Content hash: the version key of the download cache.
    const engine::Hash128& Hash() const { return hash_; }
    /// Hash of the name, computed when the file is read; zero otherwise.
    const engine::Hash128& FileNameHash() const { return fileNameHash_; }
    std::int64_t FileSize() const { return fileSize_; }
    bool ByPlatform() const { return byPlatform_; }

   private:
    friend class CustomAssetBundleManifest;
    std::vector<std::string> dependencies_;
    engine::Hash128 hash_;
    engine::Hash128 fileNameHash_;
    std::int64_t fileSize_ = 0;
    bool byPlatform_ = false;
  };

  using Entries = std::vector<std::pair<std::string, Info>>;

  CustomAssetBundleManifest() = default;
  /// Empty, then Load(data); a failure is logged and leaves it empty.
  explicit CustomAssetBundleManifest(engine::ByteView data);

  /// The entries in the order they were added (the file keeps it).
  const Entries& InfoDic() const { return entries_; }

  /// Clears, then LoadFromGZip. On failure the catalogue is empty.
  engine::Result<void> Load(engine::ByteView data);
  /// Reads the file format and adds its entries. All or nothing: on any failure (not gzip, cut
  /// short, a count or length beyond the data, an index out of range, a bad hash text, a name
  /// already present) nothing is added.
  engine::Result<void> LoadFromGZip(engine::ByteView data);

  /// Adds one entry (build tool). A name already present or not in lower case is an
  /// engine::ArgumentError naming bundleName.
  void Add(const std::string& bundleName, std::vector<std::string> dependencies, engine::Hash128 hash,
           std::int64_t fileSize, bool byPlatform);
  /// Writes the file format to filePath atomically. Refuses a dependency that names no entry.
  engine::Result<void> Save(const std::filesystem::path& filePath) const;
  /// The file's bytes (gzip, header time 0, so the same catalogue gives the same bytes).
  engine::Result<engine::Bytes> ToBytes() const;
  /// The decompressed content of the file.
  engine::Result<engine::Bytes> ToUncompressedBytes() const;

  /// The entry of the lower-cased name, or null.
  const Info* GetInfo(const std::string& bundleName) const;
  /// The entry's dependencies; empty for an unknown name.
  std::vector<std::string> GetDirectDependencies(const std::string& bundleName) const;
  /// All transitive dependencies, deepest first, each once; the bundle itself not included. A
  /// cycle is cut where it closes, with one error line.
  std::vector<std::string> GetAllDependencies(const std::string& bundleName) const;
  engine::Hash128 GetAssetBundleHash(const std::string& bundleName) const;
  engine::Hash128 GetAssetBundleFileNameHash(const std::string& bundleName) const;
  std::int64_t GetAssetBundleFileSize(const std::string& bundleName) const;
  bool GetAssetBundleByPlayformFlag(const std::string& bundleName) const;
  std::vector<std::string> GetAllAssetBundles() const;
  /// The depth-first step of GetAllDependencies over an insertion-ordered set.
  void GetDependenciesRecursive(const std::string& bundleName, std::vector<std::string>& hashSet,
                                bool storeToHashSet) const;

  /// The engine's 128-bit hash of "_{" + name + "}_".
  static engine::Hash128 GetAssetBunldeFileNameHash(const std::string& assetBundleName);

 private:
  struct Walk;
  void Visit(const std::string& bundleName, Walk& walk, bool store) const;
  const Info* Lookup(const std::string& name) const;

  Entries entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace KQ::AssetBundle
