// Keeps the first loaded resource of each name: its first user owns it, later users share a view.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "framework/resources/detail/gather_resources.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// The first load of a name returns an owner handle; while it is undisposed, later loads return
/// a view of the same value whose disposal does nothing. Disposing the owner gives the resource
/// back and forgets the name, whoever else still uses the value. The cache is locked
/// (re-entrantly) where it changes.
template <class T>
class CachedResourceLoader final : public ICachedResourceLoader<T> {
 public:
  explicit CachedResourceLoader(LoaderPtr<T> source) : state_(std::make_shared<State>()) {
    state_->source = std::move(source);
  }

  /// Disposes the views (which gives nothing back) and forgets every name; an owner disposed
  /// afterwards finds its name gone and gives nothing back either.
  void UnloadAll() override {
    std::lock_guard lock(state_->mutex);
    auto snapshot = std::move(state_->cache);
    state_->cache.clear();
    for (auto& [name, view] : snapshot) view->Dispose();
  }
  void Dispose() override { UnloadAll(); }

  /// The cached view at once, or a shared load: every subscriber gets the same resource.
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    if (auto cached = state_->Find(name)) return engine::rx::Return(cached);
    auto s = state_;
    return detail::ShareLast(s->source->LoadAsync(name).Select(
        [s, name](const ResourcePtr<T>& r) { return State::CacheAndCreateDisposableResouce(s, r, name); }));
  }

  /// A null or empty name is an engine::ArgumentNullError naming "name".
  ResourcePtr<T> Load(const std::string& name) override {
    if (name.empty()) throw engine::ArgumentNullError("name");
    if (auto cached = state_->Find(name)) return cached;
    return State::CacheAndCreateDisposableResouce(state_, state_->source->Load(name), name);
  }

 private:
  struct State {
    std::recursive_mutex mutex;
    LoaderPtr<T> source;
    std::map<std::string, ResourcePtr<T>> cache;

    ResourcePtr<T> Find(const std::string& name) {
      std::lock_guard lock(mutex);
      auto it = cache.find(name);
      return it == cache.end() ? nullptr : it->second;
    }

    static ResourcePtr<T> CacheAndCreateDisposableResouce(const std::shared_ptr<State>& s, ResourcePtr<T> resource,
                                                          const std::string& name) {
      if (name.empty()) throw engine::ArgumentNullError("name");
      if (!resource) return nullptr;
      std::lock_guard lock(s->mutex);
      if (auto it = s->cache.find(name); it != s->cache.end() && it->second) {
        resource->Dispose();
        return it->second;
      }
      auto value = resource->Value();
      ResourcePtr<T> view = DisposableResource::Create<T>(engine::rx::Disposable(), value);
      s->cache[name] = view;
      // The owner keeps the state alive (the cache holds views only, so there is no cycle).
      std::weak_ptr<IDisposableResource<T>> weakView = view;
      return DisposableResource::Create<T>(engine::rx::Disposable::Create([alive = s, weakView, name, resource] {
                                             std::lock_guard lock(alive->mutex);
                                             // Only this owner's own entry: after UnloadAll another
                                             // load may have cached the name anew.
                                             auto it = alive->cache.find(name);
                                             if (it == alive->cache.end() || it->second != weakView.lock()) return;
                                             alive->cache.erase(it);
                                             resource->Dispose();
                                           }),
                                           value);
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace KQ::AssetBundle
