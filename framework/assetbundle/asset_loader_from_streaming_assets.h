// The raw-file back-end: the manifest and bundles read from the application's streaming-assets
// folder (content/streaming/), without the download cache.
#pragma once

#include <string_view>

#include "framework/assetbundle/asset_loader_base.h"
#include "framework/core/singleton_component.h"

namespace KQ::AssetBundle {

/// Made for LoadType::StreamingAssets. A file is read on the frame after it was asked for; a
/// bundle name that would leave the folder ("..", an absolute path) fails with Null. Main thread only.
class AssetLoaderFromStreamingAssets
    : public KQ::SingletonComponent<AssetLoaderFromStreamingAssets, OptimizedAssetLoaderBase> {
 public:
  static constexpr std::string_view FullTypeName = "KQ.AssetBundle.AssetLoaderFromStreamingAssets";

  void Release() override;
  /// Nothing of this back-end goes through the download cache.
  bool IsAlreadyDownloaded(const std::string& assetBundleName, bool isDependencies) const override;

 protected:
  void LoadManifest(const std::string& url, BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) override;
  void LoadCustomManifest(const std::string& url,
                          std::function<void(std::shared_ptr<CustomAssetBundleManifest>)> completedEvent,
                          ErrorDelegate errorEvent) override;
  void LoadBundle(const std::shared_ptr<CachedAssetBundleData>& cachedAssetData, BundleCompletedDelegate completedEvent,
                  ErrorDelegate errorEvent) override;
  void OnDestroy() override;
};

}  // namespace KQ::AssetBundle
