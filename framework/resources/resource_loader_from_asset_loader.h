// Resources of one bundle through the loader facade; disposal gives the bundle reference back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "framework/assetbundle/asset_loader.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// Assets named inside the bundle assetBundleName. Each single load holds one reference of the
/// bundle, given back by its resource's disposal (with unloadFlag, the bundle's objects go with
/// the bundle when the last reference goes). Main thread only.
template <class T>
class ResourceLoaderFromAssetLoader final : public IOptimizedResourceLoader<T> {
 public:
  ResourceLoaderFromAssetLoader(std::string assetBundleName, bool unlodFlag)
      : assetBundleName_(std::move(assetBundleName)), unloadFlag_(unlodFlag) {}

  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    return AssetLoader::LoadAsObservable<T>(assetBundleName_, name, false)
        .Select([bundle = assetBundleName_, flag = unloadFlag_](const std::shared_ptr<T>& asset) {
          return CreateDisposableAsset(asset, bundle, flag);
        });
  }

  /// The k assets of one request share its one bundle reference: the last of their resources to
  /// be disposed gives it back (at once when none was found).
  engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadAsync(const std::vector<std::string>& names) override {
    return AssetLoader::LoadAsObservable<T>(assetBundleName_, names, false)
        .Select([bundle = assetBundleName_, flag = unloadFlag_](const std::vector<std::shared_ptr<T>>& assets) {
          engine::rx::RefCountDisposable reference(
              engine::rx::Disposable::Create([bundle, flag] { AssetLoader::UnloadAsset(bundle, false, flag); }));
          std::vector<ResourcePtr<T>> resources;
          resources.reserve(assets.size());
          for (const auto& asset : assets)
            resources.push_back(asset ? DisposableResource::Create<T>(reference.GetDisposable(), asset) : nullptr);
          reference.Dispose();
          return resources;
        });
  }

  ResourcePtr<T> Load(const std::string&) override {
    engine::Log::Error("not support assetbundle sync load");
    return nullptr;
  }

  /// Null for a null asset; otherwise a resource whose disposal gives back one reference of the
  /// bundle `name`.
  static ResourcePtr<T> CreateDisposableAsset(std::shared_ptr<T> asset, const std::string& name, bool unloadFlag) {
    if (!asset) return nullptr;
    return DisposableResource::Create<T>(
        engine::rx::Disposable::Create([name, unloadFlag] { AssetLoader::UnloadAsset(name, false, unloadFlag); }),
        std::move(asset));
  }

 private:
  std::string assetBundleName_;
  bool unloadFlag_;
};

}  // namespace KQ::AssetBundle
