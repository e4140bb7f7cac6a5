// Where the game's data lives on disk: content folders and the persistent data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

/// Content root: $VORN_CONTENT_DIR, else the content/ folder of the source tree this was built
/// from. Main thread only.
class ContentPaths {
 public:
  static std::filesystem::path Root();
  static void SetRoot(std::filesystem::path root);
  static std::filesystem::path Resources() { return Root() / "resources"; }
  static std::filesystem::path Scenes() { return Root() / "scenes"; }
  static std::filesystem::path Addressables() { return Root() / "addressables"; }
  static std::filesystem::path Fonts() { return Root() / "fonts"; }

  /// Succeeds when name can name content (a scene, template, resource or address), else an error
  /// saying why not. A name is a relative path with '/' between folders: empty names, absolute
  /// paths, "." or ".." parts, backslashes and NUL bytes are refused, so a name never reaches
  /// outside its folder.
  static Result<void> CheckName(std::string_view name);

  /// Persistent data folder: set by the runtime (--data-dir), else $VORN_DATA_DIR, else
  /// $XDG_DATA_HOME/vorn, else ~/.local/share/vorn.
  static std::filesystem::path PersistentData();
  static void SetPersistentData(std::filesystem::path dir);
};

}  // namespace engine
