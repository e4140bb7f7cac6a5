// The built-in resource folder: data the program can always load by name, at once.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class Template;

/// Loads `<content>/resources/<name>.json` and friends. A missing name gives null/nullopt and no
/// message; a file that exists but is malformed gives null and an error naming the file.
/// Names are content names (see ContentPaths::CheckName): a refused name gives null/nullopt and
/// an error line saying why. Main thread only.
class Resources {
 public:
  /// A template (cached: the same object for the same name).
  static std::shared_ptr<const Template> LoadTemplate(const std::string& name);
  /// A JSON document with object keys in file order.
  static std::optional<nlohmann::ordered_json> LoadJson(const std::string& name);
  /// A text file `<name>.txt` (or `<name>` when it has an extension).
  static std::optional<std::string> LoadText(const std::string& name);
  /// Full path of `<name><ext>` when it exists and the name is well-formed.
  static std::optional<std::filesystem::path> Find(const std::string& name, const std::string& ext);
  /// Drops a cached asset (a template LoadTemplate handed out) from the cache, so that it is
  /// freed once its last holder lets go; an asset the cache does not hold is ignored.
  static void UnloadAsset(const void* asset);
  static void ClearCache();
};

}  // namespace engine
