// Base URL rules per load type, and the caches that keep the first result.
#include "framework/assetbundle/asset_bundle_util.h"

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/string_extensions.h"

namespace KQ::AssetBundle {
namespace {

// Forms a base URL from the load type, folder, version and platform, and appends bundle or
// manifest names to it. PlatformBaseUrl() keeps the first non-empty result, so later changes of
// version, address or load type do not reach the bundle and manifest URLs. The platform folder has
// a cache of its own. The engine reset and SetRunningPlatformForTesting() empty both caches.
struct State {
  std::string resourceServerAddress;
  bool resourceServerAddressSet = false;
  std::string platformBaseUrl;
  // Optional, because "" is a valid cached answer for a platform without a folder.
  std::optional<std::string> platformFolder;
  std::optional<RuntimePlatform> platformOverride;
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kResetRegistered =
    (engine::EngineReset::Register("kq.assetbundle.util", [] { S() = {}; }), true);

// Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 text, pass
// through.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Replaces "Assets" only where it is the path's last component: a folder named "MyAssets" or
// "Assets" higher up stays as it is.
std::string ReplaceFinalAssets(std::string path, const std::string& folder) {
  constexpr std::string_view kAssets = "Assets";
  // Trailing slashes are ignored for the comparison: "/game/Assets/" with folder "Bundles" gives
  // "/game/Bundles". A path that does not match is returned with its slashes intact.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed.size() < kAssets.size() || trimmed.compare(trimmed.size() - kAssets.size(), kAssets.size(), kAssets) != 0)
    return path;
  const std::size_t start = trimmed.size() - kAssets.size();
  if (start != 0 && trimmed[start - 1] != '/') return path;
  return trimmed.substr(0, start) + folder;
}

}  // namespace

std::string AssetBundleUtil::PlatformBaseUrl() {
  // An empty result does not count as cached, so the URL is tried again on the next call, for
  // instance once the configuration asset has appeared.
  if (S().platformBaseUrl.empty()) S().platformBaseUrl = GetAssetBundleUrl();
  return S().platformBaseUrl;
}

bool AssetBundleUtil::IsPlatformBaseUrlCached() { return !S().platformBaseUrl.empty(); }

std::string AssetBundleUtil::PlatformFolderForAssetBundles() {
  if (!S().platformFolder) S().platformFolder = GetPlatformFolderForAssetBundles(RunningPlatform());
  return *S().platformFolder;
}

std::string AssetBundleUtil::ResourceServerAddress() { return S().resourceServerAddress; }

void AssetBundleUtil::SetResourceServerAddress(std::string address) {
  if (IsPlatformBaseUrlCached())
    engine::Log::Warning("AssetBundleUtil.ResourceServerAddress set after the bundle base URL was formed: URLs keep '" +
                         engine::Clipped(S().platformBaseUrl) + "'");
  S().resourceServerAddress = std::move(address);
  // A flag of its own keeps an address deliberately set to "" from being replaced by the
  // configured default.
  S().resourceServerAddressSet = true;
}

std::string AssetBundleUtil::GetAssetBundleUrl() {
  // Without this check the default values would form "//Linux" on the default platform, and
  // PlatformBaseUrl() would cache that as a real result.
  if (!AssetBundleConfig::Find()) return {};
  const std::string folder = AssetBundleConfig::AssetBundleFolderName();
  const std::string version = AssetBundleConfig::AssetVersion();
  const std::string platform = PlatformFolderForAssetBundles();
  switch (AssetBundleConfig::GetLoadType()) {
    case LoadType::ResourcesLoad:
      return "file://" + ReplaceFinalAssets(ApplicationDataPath(), folder) + "/" + version + "/" + platform;
    case LoadType::StreamingAssets:
      return StreamingAssetsPath() + "/" + folder + "/" + version + "/" + platform;
    case LoadType::Network:
      if (!S().resourceServerAddressSet) {
        // The default is copied once, so ResourceServerAddress() reports it from here on and a
        // later change of the configured address is not picked up before the engine reset.
        S().resourceServerAddress = AssetBundleConfig::DefaultServerAddress();
        S().resourceServerAddressSet = true;
      }
      return S().resourceServerAddress + folder + "/" + version + "/" + platform;
  }
  // Reached when the configured number matches no LoadType.
  return {};
}

std::string AssetBundleUtil::GetPlatformFolderForAssetBundles(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::IPhonePlayer:
      return "iOS";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::WebGLPlayer:
      return "WebGL";
    case RuntimePlatform::OSXPlayer:
      return "OSX";
    case RuntimePlatform::WindowsPlayer:
      return "Windows";
    case RuntimePlatform::LinuxPlayer:
      return "Linux";
    case RuntimePlatform::Other:
      break;
  }
  return {};
}

RuntimePlatform AssetBundleUtil::RunningPlatform() {
  return S().platformOverride.value_or(RuntimePlatform::LinuxPlayer);
}

void AssetBundleUtil::SetRunningPlatformForTesting(std::optional<RuntimePlatform> platform) {
  S().platformOverride = platform;
  // Both caches were derived from the former platform and would otherwise outlive the switch.
  S().platformFolder.reset();
  S().platformBaseUrl.clear();
}

std::string AssetBundleUtil::BundleUrl(const std::string& assetBundleName) {
  const std::string extension = AssetBundleConfig::Find() ? AssetBundleConfig::FilenameExtension() : "";
  // Only the name is lowered: "UI/Main" with extension ".AB" becomes "ui/main.AB" under the base
  // URL.
  return StringExtensions::UrlCombine(PlatformBaseUrl(), Lower(assetBundleName) + extension);
}

std::string AssetBundleUtil::CacheLookupUrl(const std::string& assetBundleName) { return BundleUrl(assetBundleName); }

std::string AssetBundleUtil::CustomManifestBaseName() {
  return "Custom" + PlatformFolderForAssetBundles() + "Manifest";
}

std::string AssetBundleUtil::CustomManifestUrl() {
  return StringExtensions::UrlCombine(PlatformBaseUrl(),
                                      CustomManifestBaseName() + AssetBundleConfig::CustomManifestExtension());
}

std::string AssetBundleUtil::ApplicationDataPath() { return engine::ContentPaths::Root().string(); }

std::string AssetBundleUtil::StreamingAssetsPath() {
  return (engine::ContentPaths::Root() / "StreamingAssets").string();
}

}  // namespace KQ::AssetBundle
