// A loader made of two functions.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// LoadAsync(name) = async(name), Load(name) = sync(name). Main thread only.
template <class T>
class AnonymousResourceLoader final : public IResourceLoader<T> {
 public:
  using AsyncFn = std::function<engine::rx::Observable<ResourcePtr<T>>(const std::string&)>;
  using SyncFn = std::function<ResourcePtr<T>(const std::string&)>;
  // Neither function is checked here, so an empty one is accepted and throws
  // std::bad_function_call only when a load calls it.
  AnonymousResourceLoader(AsyncFn async, SyncFn sync) : async_(std::move(async)), sync_(std::move(sync)) {}

  // The function runs at this call, before anyone subscribes to the observable it returns.
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override { return async_(name); }
  ResourcePtr<T> Load(const std::string& name) override { return sync_(name); }

 private:
  // Whatever the two functions capture stays held until this loader is destroyed.
  AsyncFn async_;
  SyncFn sync_;
};

}  // namespace KQ::AssetBundle
