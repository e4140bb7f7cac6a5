// Whole bundles from URLs, kept in the download cache.
#pragma once

#include <string>

#include "engine/bundle/asset_bundle.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// LoadAsync(name) fetches the bundle at UrlRoot()/name (from the download cache when it holds
/// it) and delivers a resource of it whose disposal unloads it with its objects. A name that
/// would leave UrlRoot gives null and a warning. Main thread only.
class ResourceLoaderAssetBundle : public IResourceLoader<engine::AssetBundle> {
 public:
  /// The cache version the fetched bundles are stored under.
  static constexpr int kCacheVersion = 0;

  virtual const std::string& UrlRoot() const { return urlRoot_; }
  virtual void SetUrlRoot(std::string urlRoot) { urlRoot_ = std::move(urlRoot); }

  /// Subscribers of one returned stream share its one fetch. A failed fetch fails the stream
  /// with an engine::EngineError naming the URL and why.
  engine::rx::Observable<ResourcePtr<engine::AssetBundle>> LoadAsync(const std::string& name) override;
  /// Not supported: an engine::NotSupportedError.
  ResourcePtr<engine::AssetBundle> Load(const std::string& name) override;

 private:
  std::string urlRoot_;
};

}  // namespace KQ::AssetBundle
