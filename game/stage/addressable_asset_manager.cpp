// AddressableAssetManager: the failure line.
#include "game/stage/addressable_asset_manager.h"

#include "engine/core/log.h"

namespace Vorn {

std::string AddressableAssetManager::LoadFailedMessage(const std::string& assetPath) {
  return "Addressables.LoadAssetAsync Loadに失敗しました。 path = " + assetPath;
}

void AddressableAssetManager::LogLoadFailed(const std::string& assetPath) {
  engine::Log::Error(LoadFailedMessage(assetPath));
}

}  // namespace Vorn
