// The network back-end: the manifest over HTTP, bundles through the engine's download cache.
#pragma once

#include <string_view>

#include "framework/assetbundle/asset_loader_base.h"
#include "framework/core/singleton_component.h"

namespace KQ::AssetBundle {

/// Made for LoadType::Network. A bundle request gives up with Timeout when no byte arrived for
/// the configured TimeOutSeconds of frame time. Main thread only.
class AssetLoaderFromWebRequest : public KQ::SingletonComponent<AssetLoaderFromWebRequest, OptimizedAssetLoaderBase> {
 public:
  static constexpr std::string_view FullTypeName = "KQ.AssetBundle.AssetLoaderFromWebRequest";
  /// The stall time-out used when the configured one is 0 or less.
  static constexpr float kDefaultTimeOutSeconds = 30.0f;

  /// The base release, then the object goes and the instance is forgotten.
  void Release() override;

  /// The configured stall time-out, or the default (with one error line) when it is not positive.
  static float StallTimeOutSeconds();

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
