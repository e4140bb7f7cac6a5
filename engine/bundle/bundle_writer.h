// Making bundles: assets and scenes gathered under a name, written as the bytes of one archive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/data/bytes.h"

namespace engine {

/// Collects a bundle's entries; Finish writes them sorted by entry name after the header, each
/// with the same fixed time, so the same entries give byte-identical bundles. Any thread (one
/// writer per thread).
class BundleWriter {
 public:
  /// name: the bundle's name (a content name, see ContentPaths::CheckName).
  explicit BundleWriter(std::string name) : name_(std::move(name)) {}

  /// An asset under its stored name, extension included ("Stage/Stage001.json").
  void AddAsset(std::string path, Bytes data);
  /// A scene file's text under the scene's name ("Title").
  void AddScene(std::string sceneName, Bytes data);

  /// The bundle's bytes. Fails on a name that is no content name or a name given twice.
  Result<Bytes> Finish() const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, Bytes>> entries_;
};

}  // namespace engine
