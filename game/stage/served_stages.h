// Stages delivered from an asset server: the stage master and the "Stage/<name>" templates read
// from bundles the loader fetched (or found in its download cache), ahead of the built-in content.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/result.h"
#include "engine/core/template.h"
#include "engine/task/task.h"

namespace Vorn {

/// Set once per boot by the program (`vorn --asset-server URL [--asset-version V]`). Prepare runs
/// before the first stage: it starts the network loader, opens the stage bundles ("master" and
/// every "stages/..." bundle of the manifest) and keeps them open for the run. Offline, the
/// bundles already cached play; with nothing cached one line says so and the built-in content
/// plays. Main thread only.
class ServedStages {
 public:
  ServedStages() = delete;

  /// The server root that `vorn-bundle build` wrote (a final "/" is added when missing), and the
  /// version folder ("" keeps the configuration's).
  static void Use(std::string serverUrl, std::string version);
  /// Checks the program's options before Use: the server must be an http:// or https:// URL,
  /// the version one folder name, and a version needs a server. Any thread.
  static engine::Result<void> CheckOptions(const std::string& serverUrl, const std::string& version);
  static bool IsUsed();
  /// Opens the served bundles; never fails (a failure leaves the built-in content in use).
  static engine::task::Task<> Prepare();
  /// The served master's template, or null (then the built-in one is used).
  static std::shared_ptr<const engine::Template> MasterTemplate();
  /// The bundles opened by Prepare.
  static std::vector<engine::AssetBundleHandle> OpenBundles();
  /// Names of the bundles Prepare opens, picked from the manifest's list.
  static bool IsStageBundle(const std::string& bundleName);
};

}  // namespace Vorn
