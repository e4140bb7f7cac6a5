// A handle on one addressed resource: its address, its load and its release.
#pragma once

#include <memory>
#include <string>

#include "game/stage/address_asset_loader.h"
#include "game/stage/resource_type.h"

namespace Vorn {

/// The address of one resource of type T and the counted load and release of it through
/// AddressAssetLoader. Main thread only.
template <class T>
class ResourceCommand {
 public:
  /// The address as given.
  explicit ResourceCommand(std::string resourceName) : resourceName_(std::move(resourceName)) {}
  /// By kind: Stage gives "Stage/" + args; any other kind the empty address.
  ResourceCommand(ResourceType resourceType, const std::string& args)
      : resourceName_(resourceType == ResourceType::Stage ? "Stage/" + args : std::string()) {}

  const std::string& ResourceName() const { return resourceName_; }
  /// Loads and counts; cancelled when lifeObj is destroyed.
  engine::task::Task<std::shared_ptr<LoadedAssetOf<T>>> Load(const engine::GameObject& lifeObj) const {
    return AddressAssetLoader::Instance().LoadAsset<T>(lifeObj, resourceName_);
  }
  void Release(bool isForceRelease) const { AddressAssetLoader::Instance().Release(resourceName_, isForceRelease); }

 private:
  std::string resourceName_;
};

}  // namespace Vorn
