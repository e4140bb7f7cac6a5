// The one check of names that loaders put below a folder or a URL.
#include "framework/resources/detail/resource_names.h"

#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace KQ::AssetBundle::detail {

std::optional<std::string> JoinBelow(std::string_view root, const std::string& name, std::string_view who) {
  if (auto ok = engine::ContentPaths::CheckName(name); !ok) {
    engine::Log::Warning(std::string(who) + ": the name '" + engine::Clipped(name) + "' is refused: " + ok.ErrorText());
    return std::nullopt;
  }
  while (!root.empty() && root.back() == '/') root.remove_suffix(1);
  if (root.empty()) return name;
  return std::string(root) + "/" + name;
}

}  // namespace KQ::AssetBundle::detail
