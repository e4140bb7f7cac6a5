// The one entry point of the asset-bundle system: the back-end the configuration chooses, loads
// as observables, the global retry handler, and the release.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "framework/assetbundle/asset_loader_base.h"

namespace KQ::AssetBundle {

/// Static. Main thread only. Failures reach callers as the AssetBundleException of their error
/// callback, or as the observable's error (an std::exception_ptr holding one).
class AssetLoader {
 public:
  AssetLoader() = delete;

  /// The live loader, made by the configured LoadType when there is none (null for an unknown one).
  static AssetLoaderBase* Loader();
  static bool IsLoading();
  /// The failure awaiting the retry handler, or none (also without a loader).
  static std::optional<AssetBundleException> Exception();
  /// The live loader's entries, or null; never makes a loader.
  static const std::list<std::shared_ptr<CachedAssetBundleData>>* CachedAssetList();
  /// One value, then completion, on the first loader frame without pending work.
  static engine::rx::Observable<engine::rx::Unit> LoadCompletedAsObservable();

  static void Initialize(std::function<void()> completedEvent, ErrorDelegate errorEvent);

  /// One asset; nothing starts before subscription; disposing does not cancel the load.
  template <class T>
  static engine::rx::Observable<std::shared_ptr<T>> LoadAsObservable(std::string assetBundleName, std::string assetName,
                                                                     bool isAutoUnload,
                                                                     RetryHandlingDelegate retryHandlingEvent = {});
  /// The asset named after the part of the bundle name after its last "/".
  template <class T>
  static engine::rx::Observable<std::shared_ptr<T>> LoadAsObservable(std::string assetBundleName, bool isAutoUnload,
                                                                     RetryHandlingDelegate retryHandlingEvent = {});
  /// Several assets of one bundle: element i for name i (null where it has none).
  template <class T>
  static engine::rx::Observable<std::vector<std::shared_ptr<T>>> LoadAsObservable(
      std::string assetBundleName, std::vector<std::string> assetNames, bool isAutoUnload,
      RetryHandlingDelegate retryHandlingEvent = {});
  /// One Unit once the scene (the part of the name after its last "/") is open.
  static engine::rx::Observable<engine::rx::Unit> LoadSceneAsObservable(std::string assetBundleName,
                                                                         engine::LoadSceneMode sceneMode);
  /// Progress values 0..1, each once, ending with 1 and completion when the bundle and its
  /// dependencies are in the download cache; a failure (ignored or critical) ends it with the
  /// error.
  static engine::rx::Observable<float> DownloadAsObservable(std::string assetBundleName,
                                                            RetryHandlingDelegate retryHandlingEvent = {});

  static void LoadScene(const std::string& assetBundleName, engine::LoadSceneMode sceneMode, SceneDelegate completedEvent,
                        ErrorDelegate errorEvent);
  static void UnloadScene(const std::string& assetBundleName, bool isUnloadScene, std::function<void()> completedEvent);
  static void UnloadAsset(const std::string& assetBundleName, bool isForceRelease, bool unloadFlag);
  static float DownloadProgress();
  static float DownloadProgress(const std::string& assetBundleName);
  static bool IsAlreadyDownloaded(const std::string& assetBundleName, bool isDependencies);

  /// Hands the failure to customRetryHandlingEvent, else to the global handlers. Each action
  /// takes effect once: the first answer wins, later ones log a warning. With no handler at
  /// all the ignore action runs, with one error line. Without retryEvent, errorEvent runs at once.
  static void RetryHandling(const AssetBundleException& exception, std::function<void()> retryEvent,
                            std::function<void()> errorEvent, std::function<void()> ignoreEvent,
                            const RetryHandlingDelegate& customRetryHandlingEvent);

  using RetryHandler = std::shared_ptr<const RetryHandlingDelegate>;
  /// The global retry handlers (RetryHandlingEvent), run in the order added.
  static void AddRetryHandlingEvent(RetryHandler handler);
  static void RemoveRetryHandlingEvent(const RetryHandler& handler);
  static void ClearRetryHandlingEvent();

  /// Variant suffixes the resource back-end tries, in order, for a path it cannot find.
  static const std::vector<std::string>& Variants();
  static void SetVariants(std::vector<std::string> variants);
  /// Does nothing (kept for callers of the original contract).
  static void SetVariant(const std::string& variant);

  /// Releases the live loader and forgets it; the next one must be initialised again.
  static void Release();
};

namespace detail {
engine::rx::Observable<std::shared_ptr<void>> LoadAnyAsObservable(std::string assetBundleName, std::string assetName,
                                                                  bool isAutoUnload, std::type_index type,
                                                                  RetryHandlingDelegate retry);
engine::rx::Observable<std::vector<std::shared_ptr<void>>> LoadManyAsObservable(std::string assetBundleName,
                                                                                std::vector<std::string> assetNames,
                                                                                bool isAutoUnload, std::type_index type,
                                                                                RetryHandlingDelegate retry);
}  // namespace detail

template <class T>
engine::rx::Observable<std::shared_ptr<T>> AssetLoader::LoadAsObservable(std::string assetBundleName,
                                                                         std::string assetName, bool isAutoUnload,
                                                                         RetryHandlingDelegate retryHandlingEvent) {
  return detail::LoadAnyAsObservable(std::move(assetBundleName), std::move(assetName), isAutoUnload, typeid(T),
                                     std::move(retryHandlingEvent))
      .Select([](const std::shared_ptr<void>& a) { return std::static_pointer_cast<T>(a); });
}

template <class T>
engine::rx::Observable<std::shared_ptr<T>> AssetLoader::LoadAsObservable(std::string assetBundleName,
                                                                         bool isAutoUnload,
                                                                         RetryHandlingDelegate retryHandlingEvent) {
  // An empty asset name is the loader's name-only form (the resource back-end reads the path as is).
  return LoadAsObservable<T>(std::move(assetBundleName), std::string(), isAutoUnload, std::move(retryHandlingEvent));
}

template <class T>
engine::rx::Observable<std::vector<std::shared_ptr<T>>> AssetLoader::LoadAsObservable(
    std::string assetBundleName, std::vector<std::string> assetNames, bool isAutoUnload,
    RetryHandlingDelegate retryHandlingEvent) {
  return detail::LoadManyAsObservable(std::move(assetBundleName), std::move(assetNames), isAutoUnload, typeid(T),
                                      std::move(retryHandlingEvent))
      .Select([](const std::vector<std::shared_ptr<void>>& all) {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(all.size());
        for (const auto& a : all) typed.push_back(std::static_pointer_cast<T>(a));
        return typed;
      });
}

}  // namespace KQ::AssetBundle
