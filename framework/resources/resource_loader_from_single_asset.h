// One asset per bundle, named after the last part of the bundle's path.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "framework/assetbundle/asset_loader.h"
#include "framework/resources/detail/resource_names.h"
#include "framework/resources/resource_loader_from_asset_loader.h"

namespace KQ::AssetBundle {

/// LoadAsync(name) loads the bundle rootDir/name (leading "/" of name dropped) and its asset of
/// the same last name; the resource's disposal gives that bundle back. A name that would leave
/// rootDir gives null and a warning. Main thread only.
template <class T>
class ResourceLoaderFromSingleAsset final : public IResourceLoader<T> {
 public:
  ResourceLoaderFromSingleAsset(std::optional<std::string> rootDir, bool unlodFlag)
      : rootDir_(std::move(rootDir)), unloadFlag_(unlodFlag) {}

  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    std::string relative = name;
    if (rootDir_) relative.erase(0, std::min(relative.find_first_not_of('/'), relative.size()));
    auto path = detail::JoinBelow(rootDir_.value_or(""), relative, "ResourceLoaderFromSingleAsset");
    if (!path) return engine::rx::Return(ResourcePtr<T>());
    return AssetLoader::LoadAsObservable<T>(*path, false)
        .Select([p = *path, flag = unloadFlag_](const std::shared_ptr<T>& asset) {
          return ResourceLoaderFromAssetLoader<T>::CreateDisposableAsset(asset, p, flag);
        });
  }

  ResourcePtr<T> Load(const std::string&) override {
    engine::Log::Error("ResourceLoaderFromSingleAsset: not support assetbundle sync load");
    return nullptr;
  }

 private:
  std::optional<std::string> rootDir_;
  bool unloadFlag_;
};

}  // namespace KQ::AssetBundle
