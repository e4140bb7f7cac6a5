// Awaitable loads of addressed content, recorded and counted per address.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/addressed_content.h"
#include "engine/content/asset_tasks.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/task/object_cancellation.h"
#include "engine/task/task.h"
#include "framework/core/singleton_class.h"

namespace Vorn {

/// What a load of T yields: a component type loads the template that carries it (components
/// exist only once a template is instantiated); any other asset type loads itself.
template <class T>
using LoadedAssetOf = std::conditional_t<std::is_base_of_v<engine::Component, T>, engine::Template, T>;

/// Loads addressed assets and keeps, per address, the object loaded first and a reference count
/// (successful loads minus counted releases). One per process (Instance()). Main thread only.
class AddressAssetLoader : public KQ::SingletonClass<AddressAssetLoader> {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.AddressAssetLoader";
  AddressAssetLoader();

  /// As below, cancelled when lifeObj is destroyed.
  template <class T>
  engine::task::Task<std::shared_ptr<LoadedAssetOf<T>>> LoadAsset(const engine::GameObject& lifeObj,
                                                                  std::string resourceName) {
    return LoadAsset<T>(std::move(resourceName), engine::task::GetCancellationTokenOnDestroy(lifeObj));
  }
  /// Starts a new load at the content package, waits for it and counts it. A failed or
  /// cancelled load fails the task (AssetLoadError / OperationCanceled) and changes no count.
  template <class T>
  engine::task::Task<std::shared_ptr<LoadedAssetOf<T>>> LoadAsset(std::string resourceName,
                                                                  engine::task::CancellationToken token) {
    using A = LoadedAssetOf<T>;
    auto handle = engine::AddressedContent::LoadAssetAsync<A>(resourceName);
    std::shared_ptr<A> result;
    try {
      result = co_await engine::WaitForAsset(handle, token);
    } catch (...) {
      // Nobody else holds this handle: give it back, whatever ended the wait.
      handle.Release();
      throw;
    }
    Record(resourceName, result, [handle]() mutable { handle.Release(); });
    IncrementReferenceCount(resourceName);
    co_return result;
  }

  /// Unless forced: nothing without a count entry; else the count goes down by one and the
  /// object is freed only when it reaches 0 or less. Forced: frees at once, the count stays.
  void Release(const std::string& resourceName, bool isForceRelease);
  /// Frees every recorded object and forgets both maps.
  void ReleaseAll();
  /// Makes the count entry (0) if missing, then adds 1.
  void IncrementReferenceCount(const std::string& resourceName);
  /// "[LoadedData]\n" + addresses + "\n[ReferenceCount]\n" + "address : count\n" lines.
  std::string GetDebugLogs() const;

  /// Read-outs for tests and the debug menu.
  bool IsLoaded(const std::string& resourceName) const { return loadedDict_.count(resourceName) != 0; }
  /// The count of an address (0 when it has no entry).
  int32_t ReferenceCount(const std::string& resourceName) const;

 private:
  struct Loaded {
    std::shared_ptr<void> object;
    std::function<void()> release;
  };
  /// Keeps the first object per address; a later load's own package handle is given back at
  /// once, since the caller's pointer keeps its object alive.
  void Record(const std::string& resourceName, std::shared_ptr<void> object, std::function<void()> release);

  std::map<std::string, Loaded> loadedDict_;
  std::map<std::string, int32_t> referenceCounterDict_;
};

}  // namespace Vorn
