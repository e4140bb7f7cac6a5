// Assets of one bundle that the caller loaded and keeps.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/bundle/asset_bundle.h"
#include "engine/rx/timers.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// Always a resource, whose disposal does nothing (the bundle stays the caller's); its value is
/// null when the bundle has no such T or was unloaded. Main thread only.
template <class T>
class ResourceLoaderFromAssetBundle final : public IResourceLoader<T> {
 public:
  explicit ResourceLoaderFromAssetBundle(engine::AssetBundleHandle assetBundle)
      : assetBundle_(std::move(assetBundle)) {}

  /// Completes on a later frame.
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    return engine::rx::TimerFrame(1).Select([bundle = assetBundle_, name](std::int64_t) { return Read(bundle, name); });
  }
  ResourcePtr<T> Load(const std::string& name) override { return Read(assetBundle_, name); }

 private:
  static ResourcePtr<T> Read(const engine::AssetBundleHandle& bundle, const std::string& name) {
    std::shared_ptr<T> value;
    if (engine::AssetBundle* open = bundle.Get()) {
      auto asset = open->LoadAsset<T>(name);
      if (asset) value = asset.Value();
    }
    return DisposableResource::Create<T>(engine::rx::Disposable(), std::move(value));
  }

  engine::AssetBundleHandle assetBundle_;
};

}  // namespace KQ::AssetBundle
