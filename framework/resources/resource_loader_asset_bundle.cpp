// ResourceLoaderAssetBundle: one BundleRequest per fetch, polled once a frame.
#include "framework/resources/resource_loader_asset_bundle.h"

#include "engine/bundle/bundle_request.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/data/hash128.h"
#include "engine/rx/frame_streams.h"
#include "framework/resources/detail/gather_resources.h"
#include "framework/resources/detail/resource_names.h"
#include "framework/resources/disposable_resource.h"

namespace KQ::AssetBundle {

namespace {

using BundleResource = ResourcePtr<engine::AssetBundle>;

engine::rx::Observable<BundleResource> Fetch(std::string url) {
  return engine::rx::Create<BundleResource>([url](engine::rx::ObserverPtr<BundleResource> down) {
    // One key per URL and cache version, as the older download facility kept them.
    auto request = engine::BundleRequest::Get(
        url, engine::Hash128::OfText(std::to_string(ResourceLoaderAssetBundle::kCacheVersion)));
    auto poll = std::make_shared<engine::rx::SerialDisposable>();
    poll->Set(engine::rx::EveryUpdate().Subscribe([request, down, poll, url] {
      if (!request->IsDone()) return;
      poll->Dispose();
      engine::AssetBundleHandle bundle = request->Bundle();
      if (!bundle) {
        std::string why = request->Error().empty() ? "the answer is no bundle" : request->Error();
        down->OnError(std::make_exception_ptr(engine::EngineError("ResourceLoaderAssetBundle: " + url + ": " + why)));
        return;
      }
      down->OnNext(DisposableResource::Create<engine::AssetBundle>(engine::rx::Disposable::Create([bundle] {
                                                                     if (engine::AssetBundle* open = bundle.Get())
                                                                       open->Unload(true);
                                                                   }),
                                                                   bundle));
      down->OnCompleted();
    }));
    return engine::rx::Disposable::Create([poll] { poll->Dispose(); });
  });
}

}  // namespace

engine::rx::Observable<BundleResource> ResourceLoaderAssetBundle::LoadAsync(const std::string& name) {
  auto url = detail::JoinBelow(UrlRoot(), name, "ResourceLoaderAssetBundle");
  if (!url) return engine::rx::Return(BundleResource());
  return detail::ShareLast(Fetch(*url));
}

BundleResource ResourceLoaderAssetBundle::Load(const std::string&) {
  throw engine::NotSupportedError("ResourceLoaderAssetBundle: bundles load only asynchronously");
}

}  // namespace KQ::AssetBundle
