// Bundles: zip archives of named assets and scenes with a small header, opened from bytes or a
// file, their assets loaded by name and type, their scenes loaded through the scene manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/asset_tasks.h"
#include "engine/core/result.h"
#include "engine/data/bytes.h"
#include "engine/task/frame_awaiters.h"
#include "engine/task/task.h"

namespace engine {

class TemplateInstances;

/// The format version this engine writes and reads.
inline constexpr int kBundleFormatVersion = 1;
/// The header entry: JSON {"name": "<bundle name>", "formatVersion": 1}.
inline constexpr std::string_view kBundleHeaderEntry = "bundle.json";
/// Assets are stored as `assets/<name><ext>`, scenes as `scenes/<scene name>.json`.
inline constexpr std::string_view kBundleAssetFolder = "assets/";
inline constexpr std::string_view kBundleSceneFolder = "scenes/";

/// What a bundle may hold. Checked on the central directory before anything is inflated, and
/// again while inflating (never past an entry's declared size).
struct BundleLimits {
  std::uint64_t maxBundleBytes = 512ull << 20;  ///< the archive itself
  std::size_t maxEntries = 20000;
  std::uint64_t maxEntryBytes = 64ull << 20;   ///< one entry, decompressed
  std::uint64_t maxTotalBytes = 512ull << 20;  ///< all entries, decompressed
  /// Decompressed / compressed size allowed for entries larger than 1 MiB: a higher ratio is a
  /// decompression bomb, whatever the caps.
  std::uint64_t maxRatio = 200;
};

class AssetBundle;

/// A weak handle to an open bundle: Get() is null once the bundle was unloaded. Main thread only.
class AssetBundleHandle {
 public:
  AssetBundleHandle() = default;
  explicit AssetBundleHandle(std::weak_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
  AssetBundle* Get() const { return bundle_.lock().get(); }
  AssetBundle* operator->() const { return Get(); }
  explicit operator bool() const { return !bundle_.expired(); }
  bool operator==(const AssetBundleHandle& o) const { return Get() == o.Get(); }

 private:
  std::weak_ptr<AssetBundle> bundle_;
};

/// An open bundle. Bundles are owned by the process-wide list of open bundles; callers hold
/// handles. While open, its scenes load by name through SceneManager. Main thread only.
class AssetBundle {
 public:
  /// Reads an asset of one type from an entry's bytes (source names the entry for messages;
  /// instances are the bundle's, for templates): the asset, or an error naming the entry.
  template <class T>
  using TypedReader = std::function<Result<std::shared_ptr<T>>(ByteView bytes, const std::string& source,
                                                               const std::shared_ptr<TemplateInstances>& instances)>;
  using Reader = TypedReader<void>;

  /// Opens a bundle from its bytes (kept by the bundle). Fails when the bytes are no bundle of a
  /// readable format version, break a limit, hold an entry name that is no content name, or when
  /// a bundle of the same name is open already.
  static Result<AssetBundleHandle> LoadFromMemory(Bytes bytes, std::string source = "bytes",
                                                  const BundleLimits& limits = {});
  /// As LoadFromMemory over a regular file of at most limits.maxBundleBytes.
  static Result<AssetBundleHandle> LoadFromFile(const std::filesystem::path& path, const BundleLimits& limits = {});
  /// Checks bytes as LoadFromMemory would, every entry inflated and CRC-checked, without opening
  /// anything. Gives the bundle's name.
  static Result<std::string> Validate(ByteView bytes, const BundleLimits& limits = {});
  /// The open bundles, in the order they were opened.
  static std::vector<AssetBundleHandle> GetAllLoadedAssetBundles();
  /// Unloads every open bundle (as Unload each).
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  /// Registers how entries with extension ext (".json", ".txt", or "" for any extension) read as
  /// type T. A type may have several; a load takes them in registration order. Registering an
  /// extension again replaces its reader. A reader's error becomes the load's failure.
  template <class T>
  static void RegisterReader(const std::string& ext, TypedReader<T> read) {
    RegisterReaderErased(
        typeid(T), ext,
        [read = std::move(read)](ByteView bytes, const std::string& source,
                                 const std::shared_ptr<TemplateInstances>& instances) -> Result<std::shared_ptr<void>> {
          Result<std::shared_ptr<T>> r = read(bytes, source, instances);
          if (!r) return r.GetError();
          return std::static_pointer_cast<void>(*r);
        });
  }

  const std::string& Name() const { return name_; }
  int FormatVersion() const { return formatVersion_; }
  /// Asset names as stored (path under assets/, extension included), in archive order.
  std::vector<std::string> GetAllAssetNames() const;
  /// Names of the scenes this bundle holds.
  std::vector<std::string> GetAllScenePaths() const;
  /// Whether an asset answers to name (see LoadAsset).
  bool Contains(const std::string& name) const;

  /// The asset called name read as T. A name matches, ignoring case, an entry's path under
  /// assets/ with or without its extension, or (for a name without "/") the entry's file name
  /// with or without its extension; full paths first, then entries in archive (name) order.
  /// The same asset is handed out again while the bundle is
  /// open. Fails (never throws) when there is no such asset or it does not read as T.
  template <class T>
  Result<std::shared_ptr<T>> LoadAsset(const std::string& name) {
    auto r = LoadErased(name, typeid(T));
    if (!r) return r.GetError();
    return std::static_pointer_cast<T>(r.Value());
  }

  /// LoadAsset for a type known only at run time (loaders that serve any type).
  Result<std::shared_ptr<void>> LoadAssetOfType(const std::string& name, std::type_index type) {
    return LoadErased(name, type);
  }

  /// Closes the bundle: its handles read null, its scenes are no longer found by name, and its
  /// assets are dropped by the bundle. With unloadAllLoadedObjects, every object made from its
  /// templates is destroyed too (at the end of the frame); without, they stay.
  void Unload(bool unloadAllLoadedObjects);

  /// Runtime and tests: unloads every bundle and forgets the readers' extra registrations.
  static void Reset();

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

 private:
  AssetBundle();
  static void RegisterReaderErased(std::type_index type, const std::string& ext, Reader reader);
  Result<std::shared_ptr<void>> LoadErased(const std::string& name, std::type_index type);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  int formatVersion_ = 0;
};

/// Loads an asset from a bundle as a task that finishes on a later frame (as addressed loads
/// do), with the asset, or fails with AssetLoadError when the bundle was unloaded meanwhile or
/// has no such asset. Main thread only.
template <class T>
task::Task<std::shared_ptr<T>> LoadAssetTask(AssetBundleHandle bundle, std::string name,
                                             task::CancellationToken token = {}) {
  co_await task::NextFrame(token);
  AssetBundle* open = bundle.Get();
  if (!open) throw AssetLoadError("the bundle was unloaded before '" + name + "' loaded");
  auto asset = open->LoadAsset<T>(name);
  if (!asset) throw AssetLoadError(asset.ErrorText());
  co_return std::move(asset.Value());
}

}  // namespace engine
