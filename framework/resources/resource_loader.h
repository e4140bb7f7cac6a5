// The static factory of loaders, and many names through any loader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resources/anonymous_resource_loader.h"
#include "framework/resources/cached_resource_loader.h"
#include "framework/resources/detail/load_many.h"
#include "framework/resources/if_then_else_loader.h"
#include "framework/resources/ref_count_loader.h"
#include "framework/resources/resource_loader_from_asset_loader.h"
#include "framework/resources/resource_loader_from_single_asset.h"

namespace KQ::AssetBundle {

/// Static. Main thread only.
class ResourceLoader {
 public:
  ResourceLoader() = delete;

  template <class T>
  static std::shared_ptr<IResourceLoader<T>> Create(typename AnonymousResourceLoader<T>::AsyncFn loadAsync,
                                                    typename AnonymousResourceLoader<T>::SyncFn loadSync) {
    return std::make_shared<AnonymousResourceLoader<T>>(std::move(loadAsync), std::move(loadSync));
  }
  /// The asynchronous form calls loadSync when LoadAsync is called and delivers that result.
  template <class T>
  static std::shared_ptr<IResourceLoader<T>> Create(typename AnonymousResourceLoader<T>::SyncFn loadSync) {
    return std::make_shared<AnonymousResourceLoader<T>>(
        [loadSync](const std::string& name) { return engine::rx::Return(loadSync(name)); }, loadSync);
  }
  template <class T>
  static std::shared_ptr<IfThenElseLoader<T>> If(std::function<bool(const std::string&)> pred, LoaderPtr<T> then,
                                                 LoaderPtr<T> else_) {
    return std::make_shared<IfThenElseLoader<T>>(std::move(pred), std::move(then), std::move(else_));
  }
  template <class T>
  static std::shared_ptr<CachedResourceLoader<T>> ToCacheLoader(LoaderPtr<T> loader) {
    return std::make_shared<CachedResourceLoader<T>>(std::move(loader));
  }
  template <class T>
  static std::shared_ptr<RefCountLoader<T>> ToRefCountLoader(LoaderPtr<T> loader) {
    return std::make_shared<RefCountLoader<T>>(std::move(loader));
  }

  /// An optimized loader's own multi-name load, else every name at once: one array in the order
  /// of the names, whatever order they finish in; an empty list gives an empty array. When one
  /// load fails, the whole fails and every resource the others deliver, before or after, is
  /// given back.
  template <class T>
  static engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadAsync(const LoaderPtr<T>& src,
                                                                       const std::vector<std::string>& names) {
    return detail::LoadMany<T>(src, names);
  }

  /// Assets of the bundle assetBundleName through the loader facade.
  template <class T>
  static std::shared_ptr<ResourceLoaderFromAssetLoader<T>> CreateFromAssetLoader(std::string assetBundleName,
                                                                                 bool unlodFlag) {
    return std::make_shared<ResourceLoaderFromAssetLoader<T>>(std::move(assetBundleName), unlodFlag);
  }
  /// One asset per bundle, the bundle named by the load.
  template <class T>
  static std::shared_ptr<ResourceLoaderFromSingleAsset<T>> CreateFromAssetLoader(bool unloadFlag) {
    return std::make_shared<ResourceLoaderFromSingleAsset<T>>(std::nullopt, unloadFlag);
  }
};

}  // namespace KQ::AssetBundle
