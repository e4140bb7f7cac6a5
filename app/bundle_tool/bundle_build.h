// The bundle build: content folders turned into bundles, a manifest and the served tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/data/hash128.h"

namespace VornTools {

/// One bundle of the build plan: its name (lower case), the content paths it holds (files,
/// folders ending in "/", or files with * ? [..] in their last part; relative to the content
/// folder: addressables/..., resources/..., scenes/...), the bundles it depends on, its flag.
struct PlannedBundle {
  std::string name;
  std::vector<std::string> assets;
  std::vector<std::string> dependencies;
  bool byPlatform = false;
};

/// Reads a build plan: {"bundles": [{"name", "assets", "dependencies"?, "byPlatform"?}]}.
engine::Result<std::vector<PlannedBundle>> ReadBuildPlan(const std::filesystem::path& file);

struct BuildOptions {
  std::filesystem::path contentDir;
  std::filesystem::path outDir;
  std::string version;
  std::string platform;
  /// The plan file; contentDir/bundles.json when empty.
  std::filesystem::path plan;
};

struct BuiltBundle {
  std::string name;
  std::filesystem::path file;
  engine::Hash128 hash;
  std::int64_t size = 0;
  std::size_t entries = 0;
};

struct BuildResult {
  /// outDir/<folder name>/<version>/<platform>: what the manifest and bundles went into.
  std::filesystem::path platformDir;
  std::filesystem::path manifest;
  std::vector<BuiltBundle> bundles;
};

/// Builds every bundle of the plan and the manifest. Folder name and file extensions come from
/// the content's "KQ.AssetBundle.Config". The same input gives byte-identical files. Main thread.
engine::Result<BuildResult> BuildBundles(const BuildOptions& options);

/// A manifest or a bundle file described as JSON text (entries, dependencies, hashes, sizes).
engine::Result<std::string> InspectFile(const std::filesystem::path& file);

/// The nginx configuration that serves root on 127.0.0.1:port, every working file under prefix.
std::string NginxConfig(const std::filesystem::path& root, int port, const std::filesystem::path& prefix);

}  // namespace VornTools
