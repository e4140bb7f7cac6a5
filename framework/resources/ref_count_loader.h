// Shares each loaded resource among its users and gives it back when the last one is done.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "framework/resources/detail/load_many.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// Every user of a name gets a handle of one cached entry; disposing the last handle disposes
/// the source's resource and forgets the name. The cache is locked (re-entrantly) wherever it
/// changes; the loads themselves run on the main thread.
template <class T>
class RefCountLoader final : public ICachedResourceLoader<T>, public IOptimizedResourceLoader<T> {
 public:
  /// A null source is an engine::ArgumentNullError naming "source".
  explicit RefCountLoader(LoaderPtr<T> source) : state_(std::make_shared<State>()) {
    if (!source) throw engine::ArgumentNullError("source");
    state_->srcLoader = std::move(source);
  }

  /// Gives every cached resource back now, whatever handles are out (their disposal then does
  /// nothing), and empties the cache.
  void UnloadAll() override {
    std::lock_guard lock(state_->mutex);
    // The entries' dispose actions remove their names from the cache: walk a copy.
    auto snapshot = state_->refCountCache;
    for (auto& [name, entry] : snapshot) entry->DisposeForce();
    state_->refCountCache.clear();
  }
  void Dispose() override { UnloadAll(); }

  /// Logs the cached names; a cached name gives a new handle (taken now), another loads through
  /// the source. Two loads of one name that cross share the entry of the first to finish.
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    std::shared_ptr<RefCountDisposableResource<T>> cached;
    {
      std::lock_guard lock(state_->mutex);
      std::string line = "{ ";
      for (const auto& [n, entry] : state_->refCountCache) line += ", " + n;
      line += " }";
      engine::Log::Info(line);
      cached = state_->Find(name);
    }
    if (cached) return engine::rx::Return(cached->GetDisposableResource());
    auto s = state_;
    return s->srcLoader->LoadAsync(name).Select(
        [s, name](const ResourcePtr<T>& r) { return State::OnEndLoading(s, name, r); });
  }

  ResourcePtr<T> Load(const std::string& name) override {
    std::lock_guard lock(state_->mutex);
    if (auto cached = state_->Find(name)) return cached->GetDisposableResource();
    return State::OnEndLoading(state_, name, state_->srcLoader->Load(name));
  }

  /// Cached names get their handles when the load starts; the others load together through the
  /// source. When the source fails, the handles already taken are given back.
  engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadAsync(const std::vector<std::string>& names) override {
    auto s = state_;
    return engine::rx::Observable<std::vector<ResourcePtr<T>>>(
        [s, names](engine::rx::ObserverPtr<std::vector<ResourcePtr<T>>> down) {
          std::vector<ResourcePtr<T>> held(names.size());
          std::vector<std::string> uncached;
          detail::GatherPart<T> part;
          {
            std::lock_guard lock(s->mutex);
            for (std::size_t i = 0; i < names.size(); ++i) {
              if (auto cached = s->Find(names[i])) {
                held[i] = cached->GetDisposableResource();
              } else {
                uncached.push_back(names[i]);
                part.positions.push_back(i);
              }
            }
          }
          part.load = detail::LoadMany<T>(s->srcLoader, uncached)
                          .Select([s, uncached](const std::vector<ResourcePtr<T>>& arrived) {
                            std::vector<ResourcePtr<T>> handles(arrived.size());
                            for (std::size_t k = 0; k < arrived.size(); ++k)
                              handles[k] =
                                  k < uncached.size() ? State::OnEndLoading(s, uncached[k], arrived[k]) : arrived[k];
                            return handles;
                          });
          return detail::Gather<T>({std::move(part)}, names.size(), std::move(held)).Subscribe(std::move(down));
        });
  }

  /// Forgets name without disposing anything (the entries' own dispose action).
  void Unload(const std::string& name) { state_->Unload(name); }

 private:
  // Shared with the loads in flight and (weakly) with the entries' dispose actions.
  struct State {
    std::recursive_mutex mutex;
    LoaderPtr<T> srcLoader;
    std::vector<std::pair<std::string, std::shared_ptr<RefCountDisposableResource<T>>>> refCountCache;

    std::shared_ptr<RefCountDisposableResource<T>> Find(const std::string& name) const {
      for (const auto& [n, entry] : refCountCache)
        if (n == name) return entry;
      return nullptr;
    }
    void Unload(const std::string& name) {
      std::lock_guard lock(mutex);
      std::erase_if(refCountCache, [&](const auto& e) { return e.first == name; });
    }
    // Looks for an entry and inserts under one lock, so that two loads finishing together cannot
    // both insert.
    static ResourcePtr<T> OnEndLoading(const std::shared_ptr<State>& s, const std::string& name, ResourcePtr<T> r) {
      if (!r) {
        engine::Log::Warning("resource is not found!:" + name);
        return nullptr;
      }
      std::lock_guard lock(s->mutex);
      if (auto cached = s->Find(name)) {
        r->Dispose();
        return cached->GetDisposableResource();
      }
      std::weak_ptr<State> weak = s;
      auto entry = DisposableResource::RefCount<T>(DisposableResource::DoOnDispose<T>(std::move(r), [weak, name] {
        if (auto alive = weak.lock()) alive->Unload(name);
      }));
      s->refCountCache.emplace_back(name, entry);
      return entry->DisposeAndGetDisposableResouce();
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace KQ::AssetBundle
