// The asset-bundle configuration asset "KQ.AssetBundle.Config": where bundles come from and how
// their URLs are formed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/config_asset.h"

namespace KQ::AssetBundle {

/// Where bundles are read from; selects the base URL and the loader back-end.
enum class LoadType : std::int32_t {
  Network = 0,          ///< an asset server over HTTP, with the engine's download cache
  StreamingAssets = 1,  ///< the raw files shipped inside the application package
  ResourcesLoad = 2,    ///< no bundles: assets by path from the built-in resource folder
};

/// Read-only after loading. The static accessors read Instance() on every call; while the asset
/// is missing they give a new asset's values and log one error line (until the asset appears or
/// the engine reset). Asset fields: loadType, assetBundleFolderName, defaultServerAddress,
/// timeOutSeconds, defaultAssetVersion, filenameExtension, customManifestExtension.
/// Text values that the asset leaves unset read as "" (the null of the original contract).
/// Main thread only.
class AssetBundleConfig : public KQ::ConfigAsset<AssetBundleConfig> {
 public:
  static constexpr std::string_view ConfigName = "KQ.AssetBundle.Config";

  /// The values of a newly made asset.
  AssetBundleConfig() = default;
  void Read(ConfigFields& fields);

  static LoadType GetLoadType();
  static std::string AssetBundleFolderName();
  /// Joined to the folder name with no separator, so it ends with "/".
  static std::string DefaultServerAddress();
  /// Stall time-out of a bundle download, in seconds.
  static float TimeOutSeconds();
  /// The version set at run time when not empty, else the asset's defaultAssetVersion.
  static std::string AssetVersion();
  /// Sets the run-time version. After the platform base URL was cached it no longer changes any
  /// URL: a warning says so.
  static void SetAssetVersion(std::string version);
  static std::string FilenameExtension();
  static std::string CustomManifestExtension();

  /// The asset, or null (with the one error line) when the content has none.
  static std::shared_ptr<const AssetBundleConfig> Find();

  LoadType loadType = LoadType::Network;
  std::string assetBundleFolderName;
  std::string defaultServerAddress;
  float timeOutSeconds = 0.0f;
  std::string defaultAssetVersion;
  std::string filenameExtension;
  std::string customManifestExtension;

 private:
  static const AssetBundleConfig& Values();
};

}  // namespace KQ::AssetBundle
