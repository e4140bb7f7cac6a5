// The asset-bundle base URL and the URLs formed from it: bundle files, cache lookups, the manifest.
#pragma once

#include <optional>
#include <string>

namespace KQ::AssetBundle {

/// Platforms a build can run on, for the platform folder of the bundle tree.
enum class RuntimePlatform { IPhonePlayer, Android, WebGLPlayer, OSXPlayer, WindowsPlayer, LinuxPlayer, Other };

/// Static helpers. Texts read "" where the original contract has null. Main thread only.
class AssetBundleUtil {
 public:
  /// The base URL, computed by GetAssetBundleUrl() while the cache is empty; the first
  /// non-empty result stays for the process (until the engine reset).
  static std::string PlatformBaseUrl();
  static bool IsPlatformBaseUrlCached();
  /// The cached platform folder of the running platform.
  static std::string PlatformFolderForAssetBundles();
  /// The address set at run time; filled with the configured default at the first network URL.
  static std::string ResourceServerAddress();
  /// Sets it. After the base URL was cached it no longer changes any URL: a warning says so.
  static void SetResourceServerAddress(std::string address);

  /// A base URL computed afresh; "" without the configuration asset or for an unknown load type.
  static std::string GetAssetBundleUrl();
  /// "iOS", "Android", "WebGL", "OSX", "Windows", "Linux" (this desktop build); "" otherwise.
  static std::string GetPlatformFolderForAssetBundles(RuntimePlatform platform);

  /// The platform this process runs as: LinuxPlayer here, unless a test set another.
  static RuntimePlatform RunningPlatform();
  /// Tests: run as another platform (nullopt: the real one). Clears the cached folder and URL.
  static void SetRunningPlatformForTesting(std::optional<RuntimePlatform> platform);

  /// Transfer URL of a bundle: base URL / lower(name) + filenameExtension ("" extension without
  /// the configuration asset).
  static std::string BundleUrl(const std::string& assetBundleName);
  /// The URL the download cache is asked with; the transfer URL, so that what was stored under
  /// it is found again.
  static std::string CacheLookupUrl(const std::string& assetBundleName);
  /// base URL / "Custom<platform folder>Manifest" + customManifestExtension.
  static std::string CustomManifestUrl();
  /// "Custom<platform folder>Manifest": the manifest's file name without its extension.
  static std::string CustomManifestBaseName();

  /// Where the application's data lives (the content root) and its streaming-assets folder.
  static std::string ApplicationDataPath();
  static std::string StreamingAssetsPath();
};

}  // namespace KQ::AssetBundle
