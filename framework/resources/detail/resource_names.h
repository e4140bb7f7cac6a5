// Names that loaders join to a folder or a URL: they must stay below it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KQ::AssetBundle::detail {

/// root and name joined by one "/" (name alone for an empty root). A name that is rooted, has a
/// ".." or "." part, a backslash or is empty would leave root (or make a URL a local path): then
/// a warning naming `who` and nullopt.
std::optional<std::string> JoinBelow(std::string_view root, const std::string& name, std::string_view who);

}  // namespace KQ::AssetBundle::detail
