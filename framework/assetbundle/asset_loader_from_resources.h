// The resource back-end: no manifest and no bundles; assets by path from the built-in resource
// folder, with the variant-suffix search.
#pragma once

#include <string_view>

#include "framework/assetbundle/asset_loader_base.h"
#include "framework/core/singleton_component.h"

namespace KQ::AssetBundle {

/// Made for LoadType::ResourcesLoad. Reads templates, JSON documents and texts; a load completes
/// on a later frame. Main thread only.
class AssetLoaderFromResources : public KQ::SingletonComponent<AssetLoaderFromResources, AssetLoaderBase> {
 public:
  static constexpr std::string_view FullTypeName = "KQ.AssetBundle.AssetLoaderFromResources";

  bool IsLoading() const override { return loadingCount_ > 0; }
  void Initialize(std::function<void()> completedEvent, ErrorDelegate errorEvent) override;
  void LoadAny(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload, std::type_index type,
               AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
               RetryHandlingDelegate retryHandlingEvent) override;
  void LoadScene(const std::string& assetBundleName, const std::string& sceneName, engine::LoadSceneMode sceneMode,
                 SceneDelegate completedEvent, ErrorDelegate errorEvent) override;
  void UnloadScene(const std::string& assetBundleName, const std::string& sceneName, bool isUnloadScene,
                   std::function<void()> completedEvent) override;
  std::shared_ptr<CachedAssetBundleData> Download(const std::string& assetBundleName, std::function<void()> completedEvent,
                                                  ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) override;
  void LoadAssetBundle(const std::string& assetBundleName, BundleCompletedDelegate completedEvent,
                       ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) override;
  float DownloadProgress() const override { return 1.0f; }
  float DownloadProgress(const std::string&) const override { return 1.0f; }
  bool IsAlreadyDownloaded(const std::string&, bool) const override { return false; }
  void Release() override;

  /// The next path the variant search tries after `resourcePath` failed, and the variant index to
  /// try it with (Variants() of the facade). Pure.
  static std::pair<std::string, std::size_t> NextVariantPath(const std::string& resourcePath,
                                                             const std::vector<std::string>& variants,
                                                             std::size_t variantIndex);

 protected:
  void LoadResources(const std::string& resourcePath, std::type_index type, AnyAssetDelegate completedEvent,
                     ErrorDelegate errorEvent, std::size_t variantIndex);
  void LoadManifest(const std::string&, BundleCompletedDelegate, ErrorDelegate) override {}
  void LoadCustomManifest(const std::string&, std::function<void(std::shared_ptr<CustomAssetBundleManifest>)>,
                          ErrorDelegate) override {}
  void LoadBundle(const std::shared_ptr<CachedAssetBundleData>&, BundleCompletedDelegate, ErrorDelegate) override {}
  void OnDestroy() override;

 private:
  int loadingCount_ = 0;
};

/// Reads a built-in resource as `type` (templates, ordered JSON, text); null when there is none.
std::shared_ptr<void> ReadResourceAsset(const std::string& path, std::type_index type);

}  // namespace KQ::AssetBundle
