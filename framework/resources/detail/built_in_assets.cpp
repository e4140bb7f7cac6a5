// Reads and unloads of built-in resources for the folder loader.
#include "framework/resources/detail/built_in_assets.h"

#include "engine/core/resources.h"
#include "framework/assetbundle/asset_loader_from_resources.h"

namespace KQ::AssetBundle::detail {

std::shared_ptr<void> ReadBuiltInAsset(const std::string& path, std::type_index type) {
  return ReadResourceAsset(path, type);
}

void UnloadBuiltInAsset(const void* asset) { engine::Resources::UnloadAsset(asset); }

}  // namespace KQ::AssetBundle::detail
