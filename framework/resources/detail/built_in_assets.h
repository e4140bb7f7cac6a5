// The built-in resource folder as the folder loader needs it, without its JSON headers.
#pragma once

#include <memory>
#include <string>
#include <typeindex>

namespace KQ::AssetBundle::detail {

/// The built-in resource at path read as type (templates, ordered JSON, text); null when none.
std::shared_ptr<void> ReadBuiltInAsset(const std::string& path, std::type_index type);
/// Drops asset from the built-in folder's cache (a no-op for assets it does not cache).
void UnloadBuiltInAsset(const void* asset);

}  // namespace KQ::AssetBundle::detail
