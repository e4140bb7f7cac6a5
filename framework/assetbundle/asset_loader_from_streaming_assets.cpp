// Reads of the raw-file back-end: regular files under a size cap, names kept inside the folder.
#include "framework/assetbundle/asset_loader_from_streaming_assets.h"

#include "engine/core/content_paths.h"
#include "engine/core/file_io.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/detail/frame_waits.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/string_extensions.h"

namespace KQ::AssetBundle {

namespace {

// Reads manifests and bundles straight from files and opens them in memory. Each load waits a
// frame, then reads the whole file in one go through ReadRaw, which copies the bytes into the
// engine's type or passes the read error on. The outcome goes to exactly one of the two callbacks,
// and every failure reaches the caller as Null, whatever its cause. Entries, dependencies and
// reference counts stay with the base class.
engine::Result<engine::Bytes> ReadRaw(const std::string& path, std::uint64_t cap) {
  auto bytes = engine::ReadRegularFile(path, static_cast<std::size_t>(cap));
  if (!bytes) return bytes.GetError();
  return engine::Bytes(bytes.Value().begin(), bytes.Value().end());
}

}  // namespace

void AssetLoaderFromStreamingAssets::LoadCustomManifest(
    const std::string& url, std::function<void(std::shared_ptr<CustomAssetBundleManifest>)> completedEvent,
    ErrorDelegate errorEvent) {
  detail::NextFrame(*this, [url, completedEvent, errorEvent] {
    auto bytes = ReadRaw(url, CustomAssetBundleManifest::kMaxContentBytes);
    auto manifest = std::make_shared<CustomAssetBundleManifest>();
    // A failed read is turned into the same result type as a failed parse, so both take the one
    // error path below; the cause goes only to the log.
    auto loaded = bytes ? manifest->Load(bytes.Value()) : engine::Result<void>(bytes.GetError());
    if (!loaded) {
      AssetBundleLog::Error("Manifest " + url + ": " + loaded.ErrorText());
      InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::Null));
      return;
    }
    InvokeSafely("manifest completion", completedEvent, manifest);
  });
}

void AssetLoaderFromStreamingAssets::LoadManifest(const std::string& url, BundleCompletedDelegate completedEvent,
                                                  ErrorDelegate errorEvent) {
  detail::NextFrame(*this, [url, completedEvent, errorEvent] {
    auto bytes = ReadRaw(url, engine::BundleLimits{}.maxBundleBytes);
    auto opened = bytes ? engine::AssetBundle::LoadFromMemory(bytes.Value(), url)
                        : engine::Result<engine::AssetBundleHandle>(bytes.GetError());
    if (opened)
      InvokeSafely("manifest completion", completedEvent, opened.Value());
    else
      InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::Null));
  });
}

void AssetLoaderFromStreamingAssets::LoadBundle(const std::shared_ptr<CachedAssetBundleData>& entry,
                                                BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) {
  // Name and path are worked out now, not in the callback, because Release may forget the manifest
  // before the next frame.
  const std::string file = entry->GetFilename(Manifest());
  const std::string path = StringExtensions::UrlCombine(AssetBundleUtil::PlatformBaseUrl(), file);
  detail::NextFrame(*this, [file, path, entry, completedEvent, errorEvent] {
    // The check is made on the name from the manifest, before any disk access; so far the path is
    // only a joined string.
    if (auto checked = engine::ContentPaths::CheckName(file); !checked) {
      AssetBundleLog::Error("Bundle name " + file + " refused: " + checked.ErrorText());
      InvokeSafely("bundle error", errorEvent, AssetBundleException(ErrorType::Null));
      return;
    }
    auto bytes = ReadRaw(path, engine::BundleLimits{}.maxBundleBytes);
    auto opened = bytes ? engine::AssetBundle::LoadFromMemory(bytes.Value(), path)
                        : engine::Result<engine::AssetBundleHandle>(bytes.GetError());
    // There is no partial progress to report, so it jumps to 1 after the read, on failure too, and
    // before either callback can look at it.
    entry->SetProgress(1.0f);
    if (opened) {
      InvokeSafely("bundle completion", completedEvent, opened.Value());
    } else {
      AssetBundleLog::Error("Bundle " + path + ": " + opened.ErrorText());
      InvokeSafely("bundle error", errorEvent, AssetBundleException(ErrorType::Null));
    }
  });
}

bool AssetLoaderFromStreamingAssets::IsAlreadyDownloaded(const std::string&, bool) const { return false; }

void AssetLoaderFromStreamingAssets::Release() {
  // The base gives back the entries and forgets the manifest first, while the component still
  // exists; destroying the game object comes last.
  OptimizedAssetLoaderBase::Release();
  ForgetInstance();
  engine::Destroy(&GetGameObject());
}

void AssetLoaderFromStreamingAssets::OnDestroy() {
  SingletonComponent::OnDestroy();
  OptimizedAssetLoaderBase::OnDestroy();
}

}  // namespace KQ::AssetBundle
