// The pattern every configuration asset follows: a JSON file in the built-in resource folder,
// found by the class's constant name and loaded once on first use.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/core/config_fields.h"

namespace KQ {

/// CRTP base: T declares `static constexpr std::string_view ConfigName`, a default constructor
/// giving the values of a new asset, and `void Read(ConfigFields&)` filling its fields.
/// Main thread only.
template <class T>
class ConfigAsset {
 public:
  /// The asset `<resources>/<ConfigName>.json`, loaded on first use and kept while the content
  /// folder stays the same and until the engine reset. Null when the folder has no such asset (no message; asked again
  /// on the next call) or when it is not a JSON object (an error names the file).
  static std::shared_ptr<const T> Instance() {
    const std::filesystem::path root = engine::ContentPaths::Root();
    if (instance_ && root_ == root) return instance_;
    // An asset of another content folder is not live any more.
    instance_ = nullptr;
    const std::string name(T::ConfigName);
    auto json = engine::Resources::LoadJson(name);
    if (!json) return nullptr;
    if (!json->is_object()) {
      engine::Log::Error("Configuration asset '" + name + "' is not a JSON object");
      return nullptr;
    }
    auto asset = std::make_shared<T>();
    // Reading does not depend on member order, so the reader's plain object model will do.
    const nlohmann::json members = *json;
    ConfigFields fields(members, name, engine::FieldPolicy::UseDefault);
    asset->Read(fields);
    fields.ReportUnread();
    instance_ = std::move(asset);
    root_ = root;
    engine::EngineReset::Register(
        "config asset " + name,
        [] {
          instance_ = nullptr;
          root_.clear();
        },
        engine::ResetStage::Singletons);
    return instance_;
  }

 protected:
  ConfigAsset() = default;

 private:
  static inline std::shared_ptr<const T> instance_;
  static inline std::filesystem::path root_;
};

}  // namespace KQ
