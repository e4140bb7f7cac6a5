// Reading the configuration asset, and a new asset's values while it is missing.
#include "framework/assetbundle/asset_bundle_config.h"

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "framework/assetbundle/asset_bundle_util.h"

namespace KQ::AssetBundle {
namespace {

// Fills the configuration asset from its fields and answers the static getters from it, or from a
// default-constructed object while it is missing. The getters go through Values() to Find(), which
// also keeps the missing-asset error down to one line. AssetVersion() first looks at the run-time
// version held in the shared state, which the engine reset clears together with the error flag.
struct State {
  std::string assetVersion;
  bool missingReported = false;
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kResetRegistered =
    (engine::EngineReset::Register("kq.assetbundle.config", [] { S() = {}; }), true);

}  // namespace

void AssetBundleConfig::Read(ConfigFields& fields) {
  // A number that matches no enumerator is kept as it is: GetAssetBundleUrl() then gives "" and
  // AssetLoader::Loader() gives null.
  loadType = static_cast<LoadType>(fields.Int("loadType", 0));
  assetBundleFolderName = fields.String("assetBundleFolderName");
  defaultServerAddress = fields.String("defaultServerAddress");
  timeOutSeconds = fields.Float("timeOutSeconds", 0.0f);
  defaultAssetVersion = fields.String("defaultAssetVersion");
  filenameExtension = fields.String("filenameExtension");
  customManifestExtension = fields.String("customManifestExtension");
}

std::shared_ptr<const AssetBundleConfig> AssetBundleConfig::Find() {
  auto asset = Instance();
  if (asset) {
    // Arms the error again, so an asset that disappears later is reported once more.
    S().missingReported = false;
  } else if (!S().missingReported) {
    S().missingReported = true;
    engine::Log::Error("Configuration asset '" + std::string(ConfigName) +
                       "' not found: bundles use a new asset's values and their loads fail");
  }
  return asset;
}

const AssetBundleConfig& AssetBundleConfig::Values() {
  static const AssetBundleConfig kDefaults;
  // Held by the asset cache until the engine reset, so the reference stays valid for the caller.
  auto asset = Find();
  return asset ? *asset : kDefaults;
}

LoadType AssetBundleConfig::GetLoadType() { return Values().loadType; }
std::string AssetBundleConfig::AssetBundleFolderName() { return Values().assetBundleFolderName; }
std::string AssetBundleConfig::DefaultServerAddress() { return Values().defaultServerAddress; }
float AssetBundleConfig::TimeOutSeconds() { return Values().timeOutSeconds; }
std::string AssetBundleConfig::FilenameExtension() { return Values().filenameExtension; }
std::string AssetBundleConfig::CustomManifestExtension() { return Values().customManifestExtension; }

std::string AssetBundleConfig::AssetVersion() {
  // Empty means not set, so SetAssetVersion("") goes back to the asset's default.
  if (!S().assetVersion.empty()) return S().assetVersion;
  return Values().defaultAssetVersion;
}

void AssetBundleConfig::SetAssetVersion(std::string version) {
  // The version is stored even after this warning, so AssetVersion() can then differ from the one
  // inside the cached URLs.
  if (AssetBundleUtil::IsPlatformBaseUrlCached())
    engine::Log::Warning("AssetBundleConfig.AssetVersion set after the bundle base URL was formed: URLs keep '" +
                         engine::Clipped(AssetBundleUtil::PlatformBaseUrl()) + "'");
  S().assetVersion = std::move(version);
}

}  // namespace KQ::AssetBundle
