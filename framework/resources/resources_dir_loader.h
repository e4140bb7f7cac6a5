// Resources from a folder of the built-in resource folder.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/rx/timers.h"
#include "framework/resources/detail/built_in_assets.h"
#include "framework/resources/detail/gather_resources.h"
#include "framework/resources/detail/resource_names.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// Loads `<rootDir>/<name>` as T (templates, ordered JSON, text: what the built-in folder reads).
/// A name that would leave rootDir gives null and a warning. Main thread only.
template <class T>
class ResourcesDirLoader final : public IResourceLoader<T> {
 public:
  /// A null rootDir is an engine::ArgumentNullError naming "rootDir"; "" is the folder itself.
  explicit ResourcesDirLoader(std::optional<std::string> rootDir) {
    if (!rootDir) throw engine::ArgumentNullError("rootDir");
    rootDir_ = std::move(*rootDir);
  }

  /// Completes on a later frame. Subscribers of one returned stream share its one result. A read
  /// that throws is a warning and the stream's error.
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    auto path = detail::JoinBelow(rootDir_, name, "ResourcesDirLoader");
    if (!path) return engine::rx::Return(ResourcePtr<T>());
    auto load = engine::rx::Create<ResourcePtr<T>>([p = *path](engine::rx::ObserverPtr<ResourcePtr<T>> down) {
      return engine::rx::TimerFrame(1).Subscribe([p, down] {
        ResourcePtr<T> resource;
        try {
          resource = ReadAsResource(p);
        } catch (const std::exception&) {
          down->OnError(std::current_exception());
          return;
        }
        down->OnNext(resource);
        down->OnCompleted();
      });
    });
    return detail::ShareLast(std::move(load));
  }
  /// As LoadAsync, at once; a read that throws is a warning and is thrown on.
  ResourcePtr<T> Load(const std::string& name) override {
    auto path = detail::JoinBelow(rootDir_, name, "ResourcesDirLoader");
    return path ? ReadAsResource(*path) : nullptr;
  }

  /// Null for a null asset; otherwise a resource whose disposal drops the asset from the built-in
  /// folder's cache if it still exists.
  static ResourcePtr<T> CreateDiposableAsset(std::shared_ptr<T> resource) {
    if (!resource) return nullptr;
    std::weak_ptr<T> weak = resource;
    return DisposableResource::Create<T>(engine::rx::Disposable::Create([weak] {
                                           if (auto alive = weak.lock()) detail::UnloadBuiltInAsset(alive.get());
                                         }),
                                         std::move(resource));
  }

  const std::string& RootDir() const { return rootDir_; }

 private:
  static ResourcePtr<T> ReadAsResource(const std::string& path) {
    try {
      return CreateDiposableAsset(std::static_pointer_cast<T>(detail::ReadBuiltInAsset(path, typeid(T))));
    } catch (const std::exception& e) {
      engine::Log::Warning("ResourcesDirLoader: " + std::string(e.what()));
      throw;
    }
  }

  std::string rootDir_;
};

}  // namespace KQ::AssetBundle
