// Loaders turn a name into a disposable resource, at once or later; the interfaces callers see.
#pragma once

#include <string>
#include <vector>

#include "engine/rx/observable.h"
#include "framework/resources/i_disposable_resource.h"

namespace KQ::AssetBundle {

/// Main thread only, as are all loaders.
template <class T>
class ISyncResourceLoader {
 public:
  virtual ~ISyncResourceLoader() = default;
  /// The resource under name, or null when there is none (or no synchronous load).
  virtual ResourcePtr<T> Load(const std::string& name) = 0;
};

template <class T>
class IResourceLoader : public virtual ISyncResourceLoader<T> {
 public:
  /// One resource (null when not found), then completion; or an error.
  virtual engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) = 0;
};

/// A loader that loads many names in one go.
template <class T>
class IOptimizedResourceLoader : public virtual IResourceLoader<T> {
 public:
  using IResourceLoader<T>::LoadAsync;
  /// One array, element i for name i.
  virtual engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadAsync(const std::vector<std::string>& names) = 0;
};

/// A loader that keeps what it loaded until UnloadAll.
template <class T>
class ICachedResourceLoader : public virtual IResourceLoader<T> {
 public:
  virtual void UnloadAll() = 0;
  virtual void Dispose() = 0;
};

template <class T>
using LoaderPtr = std::shared_ptr<IResourceLoader<T>>;

}  // namespace KQ::AssetBundle
