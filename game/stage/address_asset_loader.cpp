// AddressAssetLoader: the records and counts behind each addressed load.
#include "game/stage/address_asset_loader.h"

namespace Vorn {

// The engine reset deletes the singleton together with the content package's loads, so the
// records never outlive what they point at.
AddressAssetLoader::AddressAssetLoader() = default;

void AddressAssetLoader::Record(const std::string& resourceName, std::shared_ptr<void> object,
                                std::function<void()> release) {
  if (loadedDict_.count(resourceName)) {
    release();
    return;
  }
  loadedDict_[resourceName] = {std::move(object), std::move(release)};
}

void AddressAssetLoader::Release(const std::string& resourceName, bool isForceRelease) {
  if (!isForceRelease) {
    auto it = referenceCounterDict_.find(resourceName);
    if (it == referenceCounterDict_.end()) return;
    if (--it->second > 0) return;
  }
  auto it = loadedDict_.find(resourceName);
  if (it == loadedDict_.end()) return;
  it->second.release();
  loadedDict_.erase(it);
}

void AddressAssetLoader::ReleaseAll() {
  for (auto& [name, loaded] : loadedDict_) loaded.release();
  loadedDict_.clear();
  referenceCounterDict_.clear();
}

void AddressAssetLoader::IncrementReferenceCount(const std::string& resourceName) {
  ++referenceCounterDict_[resourceName];
}

int32_t AddressAssetLoader::ReferenceCount(const std::string& resourceName) const {
  auto it = referenceCounterDict_.find(resourceName);
  return it == referenceCounterDict_.end() ? 0 : it->second;
}

std::string AddressAssetLoader::GetDebugLogs() const {
  std::string out = "[LoadedData]\n";
  for (const auto& [name, loaded] : loadedDict_) out += name + "\n";
  out += "\n[ReferenceCount]\n";
  for (const auto& [name, count] : referenceCounterDict_) out += name + " : " + std::to_string(count) + "\n";
  return out;
}

}  // namespace Vorn
