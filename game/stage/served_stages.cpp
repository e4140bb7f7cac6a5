// Served stages: the loader's bundles become the source of the master and the stage addresses.
#include "game/stage/served_stages.h"

#include "engine/content/addressed_content.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/task/task_completion_source.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/asset_loader.h"

namespace Vorn {

namespace {

namespace AB = KQ::AssetBundle;

// Fetches stage bundles from a server and places them ahead of the built-in content. Use stores
// the address and version in one process-wide state and has to run before Prepare, which does
// nothing without an address. Prepare starts the loader, opens the matching bundles one after
// another, keeps the first master template it finds and installs a lookup over the open bundles.
// Two helper coroutines turn the loader's callbacks into tasks that Prepare can await.
struct State {
  bool used = false;
  std::string url;
  std::string version;
  std::vector<engine::AssetBundleHandle> bundles;
  std::shared_ptr<const engine::Template> master;
};

State& S() {
  static State s;
  return s;
}

// The program sets the server at every boot; what was opened goes with the engine reset.
[[maybe_unused]] const bool kResetRegistered = (engine::EngineReset::Register("vorn.served stages", [] {
                                                  // Only opened content is dropped; used, url and
                                                  // version survive, so a later Prepare finds no
                                                  // bundles and opens them again.
                                                  S().bundles.clear();
                                                  S().master.reset();
                                                }),
                                                true);

// Both callbacks complete the same source, the failure one with false, so Prepare awaits a plain
// bool and has no exception to handle.
engine::task::Task<bool> InitializeLoader() {
  engine::task::TaskCompletionSource<bool> done;
  AB::AssetLoader::Initialize([done] { done.TrySetResult(true); },
                              [done](const AB::AssetBundleException&) { done.TrySetResult(false); });
  co_return co_await done.GetTask();
}

// The name is taken by value because the coroutine frame must own it across the suspension. An
// empty handle tells the caller that the bundle failed.
engine::task::Task<engine::AssetBundleHandle> OpenBundle(std::string name) {
  engine::task::TaskCompletionSource<engine::AssetBundleHandle> done;
  AB::AssetLoaderBase* loader = AB::AssetLoader::Loader();
  // A stage bundle that fails is left out: the others (and the built-in content) still play.
  loader->LoadAssetBundle(
      name, [done](engine::AssetBundleHandle b) { done.TrySetResult(b); },
      [done](const AB::AssetBundleException&) { done.TrySetResult(engine::AssetBundleHandle{}); },
      [](const AB::AssetBundleException&, auto, auto, auto ignore) { ignore(); });
  co_return co_await done.GetTask();
}

}  // namespace

void ServedStages::Use(std::string serverUrl, std::string version) {
  // The empty test also guards back(), which is undefined on an empty string.
  if (!serverUrl.empty() && serverUrl.back() != '/') serverUrl += '/';
  // Has to come before the move below, after which the content of serverUrl is unspecified.
  S().used = !serverUrl.empty();
  S().url = std::move(serverUrl);
  S().version = std::move(version);
}

engine::Result<void> ServedStages::CheckOptions(const std::string& serverUrl, const std::string& version) {
  // rfind with position 0 can match only at the start, so this is a prefix test. An empty server
  // passes, as it means that no server is used.
  if (!serverUrl.empty() && serverUrl.rfind("http://", 0) != 0 && serverUrl.rfind("https://", 0) != 0)
    return engine::Error{"--asset-server takes an http:// or https:// URL"};
  // The version becomes a folder of the URL path: one name, never a climb.
  if (version.find_first_of("/\\") != std::string::npos || version == "." || version == "..")
    return engine::Error{"--asset-version takes one folder name"};
  if (!version.empty() && serverUrl.empty()) return engine::Error{"--asset-version needs --asset-server"};
  return engine::Ok();
}

bool ServedStages::IsUsed() { return S().used; }

bool ServedStages::IsStageBundle(const std::string& bundleName) {
  // "master" must match in full while "stages/" is a prefix: "stages/one" is picked, "master2" is
  // not.
  return bundleName == "master" || bundleName.rfind("stages/", 0) == 0;
}

std::shared_ptr<const engine::Template> ServedStages::MasterTemplate() { return S().master; }

std::vector<engine::AssetBundleHandle> ServedStages::OpenBundles() { return S().bundles; }

engine::task::Task<> ServedStages::Prepare() {
  // Once a bundle is open a further call does nothing; after a run that opened none, it tries
  // again.
  if (!S().used || !S().bundles.empty()) co_return;
  if (AB::AssetBundleConfig::GetLoadType() != AB::LoadType::Network) {
    engine::Log::Error("--asset-server needs the asset-bundle configuration's loadType to be the network (0)");
    co_return;
  }
  // The address and version are set before the loader is initialised, so that it starts with them.
  AB::AssetBundleUtil::SetResourceServerAddress(S().url);
  if (!S().version.empty()) AB::AssetBundleConfig::SetAssetVersion(S().version);
  if (!co_await InitializeLoader()) {
    engine::Log::Warning("Asset server " + S().url + " unreachable and nothing cached: playing the built-in stages");
    co_return;
  }
  const AB::CustomAssetBundleManifest* manifest = AB::AssetLoader::Loader()->Manifest();
  // The names are gathered first, so that no loop over the manifest's list is suspended by the
  // awaits below.
  std::vector<std::string> names;
  for (const auto& n : manifest->GetAllAssetBundles())
    if (IsStageBundle(n)) names.push_back(n);
  for (const auto& n : names) {
    engine::AssetBundleHandle b = co_await OpenBundle(n);
    if (!b) {
      engine::Log::Warning("Served bundle " + n + " could not be opened; its stages play from the built-in content");
      continue;
    }
    S().bundles.push_back(b);
    if (!S().master) {
      // The first bundle, in manifest order, that yields this template supplies the master; later
      // ones are not asked.
      if (auto t = b->LoadAsset<engine::Template>("MasterDataManager")) S().master = t.Value();
    }
  }
  engine::Log::Info("Served stages: " + std::to_string(S().bundles.size()) + " bundles from " +
                    AB::AssetBundleUtil::PlatformBaseUrl() + (S().master ? " with their master" : ""));
  // Stage addresses are looked up in the served bundles first; anything else stays built in.
  engine::AddressedContent::SetSource([](const std::string& address, std::type_index type) -> std::shared_ptr<void> {
    if (address.rfind("Stage/", 0) != 0) return nullptr;
    // The shared state is read at each lookup and not captured, so after an engine reset this loop
    // finds no bundles and the result is null.
    for (const auto& b : S().bundles) {
      engine::AssetBundle* bundle = b.Get();
      if (!bundle || !bundle->Contains(address)) continue;
      // A bundle that holds the address but cannot load it as this type does not end the search;
      // the next one is tried.
      if (auto asset = bundle->LoadAssetOfType(address, type)) return asset.Value();
    }
    return nullptr;
  });
}

}  // namespace Vorn
