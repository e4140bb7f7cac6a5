// The loader: the manifest once, the bundle list in request order, one transfer at a time with
// dependencies first, reference counting, and the retry handler's three answers.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "engine/rx/disposable.h"
#include "framework/assetbundle/asset_bundle_exception.h"
#include "framework/assetbundle/cached_asset_bundle_data.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"

namespace engine {
class Scene;
}

namespace KQ::AssetBundle {

/// A loaded asset of any type; the typed forms of Load cast it back.
using AnyAssetDelegate = std::function<void(std::shared_ptr<void>)>;
using AnyAssetsDelegate = std::function<void(std::vector<std::shared_ptr<void>>)>;
using SceneDelegate = std::function<void(engine::Scene*)>;
using ManifestLoadedDelegate = std::function<void()>;

/// Reads an asset of one type out of an open bundle (null when it has none of that type).
std::shared_ptr<void> ReadBundleAsset(engine::AssetBundle& bundle, const std::string& assetName, std::type_index type);

/// The abstract loader component; back-ends supply the transfers. One lives at a time, made
/// through AssetLoader. Main thread only; driven by its component's per-frame update.
class AssetLoaderBase : public engine::Component {
 public:
  static constexpr std::string_view ManifestBundleName = "AssetBundleManifest";

  /// Requests waiting in the shared manifest-loaded queue, or entries not loaded.
  virtual bool IsLoading() const;
  /// The failure awaiting the retry handler's answer, or none.
  const std::optional<AssetBundleException>& Exception() const { return exception_; }

  template <class T>
  void Load(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload,
            std::function<void(std::shared_ptr<T>)> completedEvent, ErrorDelegate errorEvent,
            RetryHandlingDelegate retryHandlingEvent = {}) {
    LoadAny(assetBundleName, assetName, isAutoUnload, typeid(T), Typed<T>(std::move(completedEvent)),
            std::move(errorEvent), std::move(retryHandlingEvent));
  }
  /// The asset named after the part of the bundle name after its last "/".
  template <class T>
  void Load(const std::string& assetBundleName, bool isAutoUnload, std::function<void(std::shared_ptr<T>)> completedEvent,
            ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent = {}) {
    LoadAny(assetBundleName, {}, isAutoUnload, typeid(T), Typed<T>(std::move(completedEvent)), std::move(errorEvent),
            std::move(retryHandlingEvent));
  }

  /// One asset of type `type`; completedEvent gets it type-erased. An empty assetName is the
  /// name-only form.
  virtual void LoadAny(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload,
                       std::type_index type, AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
                       RetryHandlingDelegate retryHandlingEvent) = 0;
  virtual void LoadScene(const std::string& assetBundleName, const std::string& sceneName, engine::LoadSceneMode sceneMode,
                         SceneDelegate completedEvent, ErrorDelegate errorEvent) = 0;

  /// The bundle itself (and its dependencies), once a manifest is there; the caller holds one
  /// reference until it calls Unload. Not every back-end has bundles: the resource one fails.
  virtual void LoadAssetBundle(const std::string& assetBundleName, BundleCompletedDelegate completedEvent,
                               ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent);

  /// Loads the manifest and starts the queue. Called again while the manifest is on its way, it
  /// joins that load: every caller hears how it ended.
  virtual void Initialize(std::function<void()> completedEvent, ErrorDelegate errorEvent);
  virtual void UnloadScene(const std::string& assetBundleName, const std::string& sceneName, bool isUnloadScene,
                           std::function<void()> completedEvent);
  /// Requests the bundle and gives the reference back once it arrived (or failed). Before the
  /// manifest is there it fails at once with Null and returns null.
  virtual std::shared_ptr<CachedAssetBundleData> Download(const std::string& assetBundleName,
                                                          std::function<void()> completedEvent, ErrorDelegate errorEvent,
                                                          RetryHandlingDelegate retryHandlingEvent);
  virtual float DownloadProgress() const;
  virtual float DownloadProgress(const std::string& assetBundleName) const;
  virtual bool IsAlreadyDownloaded(const std::string& assetBundleName, bool isDependencies) const;
  /// Gives back one reference of the first entry of that name (every one when forced).
  void Unload(const std::string& mainAssetBundle, bool isForceRelease, bool unloadFlag);
  /// Gives back every entry's reference, forgets the manifest and the waiting requests.
  virtual void Release();

  const std::list<std::shared_ptr<CachedAssetBundleData>>& CachedAssetList() const { return cachedAssetList_; }
  const CustomAssetBundleManifest* Manifest() const { return assetBundleManifest_.get(); }

  /// Requests of every loader waiting for a manifest (tests).
  static std::size_t WaitingRequestCount();

 protected:
  virtual void LoadManifest(const std::string& url, BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) = 0;
  virtual void LoadCustomManifest(const std::string& url,
                                  std::function<void(std::shared_ptr<CustomAssetBundleManifest>)> completedEvent,
                                  ErrorDelegate errorEvent) = 0;
  virtual void LoadBundle(const std::shared_ptr<CachedAssetBundleData>& cachedAssetData,
                          BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) = 0;

  void SetManifestLoadedDelegate(ManifestLoadedDelegate loaded);
  std::shared_ptr<CachedAssetBundleData> Request(const std::string& assetBundleName, BundleCompletedDelegate completedEvent,
                                                 ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent);
  void LoadFile(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload, std::type_index type,
                AnyAssetDelegate completedEvent, ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent);
  void LoadSceneFile(const std::string& assetBundleName, const std::string& sceneName, engine::LoadSceneMode sceneMode,
                     SceneDelegate completedEvent, ErrorDelegate errorEvent);
  void StartRequest();
  std::string GetAssetBundleUrl(const std::string& assetBundleName) const;
  std::vector<std::string> GetDependenciesBundleName(const std::string& assetBundleName) const;
  /// The manifest's content hash of a bundle; all zero without manifest or entry.
  engine::Hash128 BundleHash(const std::string& assetBundleName) const;

  static std::string LastPart(const std::string& name);
  static std::string Lower(std::string s);

  void OnDestroy() override;

 private:
  template <class T>
  static AnyAssetDelegate Typed(std::function<void(std::shared_ptr<T>)> completed) {
    return [completed = std::move(completed)](std::shared_ptr<void> a) {
      if (completed) completed(std::static_pointer_cast<T>(a));
    };
  }
  void Step();
  void StartEntry(const std::shared_ptr<CachedAssetBundleData>& entry);
  void OnBundleFailed(const std::shared_ptr<CachedAssetBundleData>& entry, const AssetBundleException& ex);
  void ClearFailure();
  void RemoveEntries(const std::vector<std::shared_ptr<CachedAssetBundleData>>& released);
  void FinishInitialize(std::shared_ptr<CustomAssetBundleManifest> manifest, std::optional<AssetBundleException> ex);

  std::optional<AssetBundleException> exception_;
  std::shared_ptr<CustomAssetBundleManifest> assetBundleManifest_;
  std::list<std::shared_ptr<CachedAssetBundleData>> cachedAssetList_;
  std::shared_ptr<CachedAssetBundleData> loadingAsset_;
  std::shared_ptr<CachedAssetBundleData> previousAsset_;
  bool manifestLoading_ = false;
  std::vector<std::pair<std::function<void()>, ErrorDelegate>> initializeWaiters_;
  engine::rx::Disposable frameSubscription_;
  // Bumped by Release, so that answers and transfers of an earlier life are not taken.
  int generation_ = 0;

 protected:
  int Generation() const { return generation_; }
};

/// A loader that also takes several assets out of one bundle in one request.
class OptimizedAssetLoaderBase : public AssetLoaderBase {
 public:
  template <class T>
  void Load(const std::string& assetBundleName, const std::vector<std::string>& assetNames, bool isAutoUnload,
            std::function<void(std::vector<std::shared_ptr<T>>)> completedEvent, ErrorDelegate errorEvent,
            RetryHandlingDelegate retryHandlingEvent = {}) {
    LoadAnyMany(assetBundleName, assetNames, isAutoUnload, typeid(T),
                [completedEvent = std::move(completedEvent)](std::vector<std::shared_ptr<void>> all) {
                  std::vector<std::shared_ptr<T>> typed;
                  typed.reserve(all.size());
                  for (auto& a : all) typed.push_back(std::static_pointer_cast<T>(a));
                  if (completedEvent) completedEvent(std::move(typed));
                },
                std::move(errorEvent), std::move(retryHandlingEvent));
  }
  using AssetLoaderBase::Load;

  /// Several assets of type `type`: element i for name i, null where the bundle has none.
  virtual void LoadAnyMany(const std::string& assetBundleName, const std::vector<std::string>& assetNames,
                           bool isAutoUnload, std::type_index type, AnyAssetsDelegate completedEvent,
                           ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent);
  void LoadAny(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload, std::type_index type,
               AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
               RetryHandlingDelegate retryHandlingEvent) override;
  void LoadScene(const std::string& assetBundleName, const std::string& sceneName, engine::LoadSceneMode sceneMode,
                 SceneDelegate completedEvent, ErrorDelegate errorEvent) override;

 protected:
  void LoadFiles(const std::string& assetBundleName, const std::vector<std::string>& assetNames, bool isAutoUnload,
                 std::type_index type, AnyAssetsDelegate completedEvent, ErrorDelegate errorEvent,
                 RetryHandlingDelegate retryHandlingEvent);
};

}  // namespace KQ::AssetBundle
