// One-shot loads of addressed assets as streams, for callers that keep what they load themselves.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "engine/content/addressed_content.h"
#include "engine/content/asset_tasks.h"
#include "engine/rx/observable.h"

namespace Vorn {

/// Static operations only. Main thread only.
class AddressableAssetManager {
 public:
  /// A stream that, for each subscriber, loads the T at assetPath and, on a later frame, emits it
  /// once and completes; nothing is counted or kept here, the subscriber owns what it gets. A
  /// failed load writes the error line "Addressables.LoadAssetAsync Loadに失敗しました。 path = "
  /// + assetPath to the engine log and ends the stream with engine::AssetLoadError. Ending the
  /// subscription before the load finishes drops the result.
  template <class T>
  static engine::rx::Observable<std::shared_ptr<T>> LoadAsObservable(const std::string& assetPath);

  /// The failure line's text for a path (tests compare against it).
  static std::string LoadFailedMessage(const std::string& assetPath);
  /// Writes the failure line.
  static void LogLoadFailed(const std::string& assetPath);
};

template <class T>
engine::rx::Observable<std::shared_ptr<T>> AddressableAssetManager::LoadAsObservable(const std::string& assetPath) {
  using Ptr = std::shared_ptr<T>;
  return engine::rx::Observable<Ptr>([assetPath](engine::rx::ObserverPtr<Ptr> observer) {
    auto handle = engine::AddressedContent::LoadAssetAsync<T>(assetPath);
    auto live = std::make_shared<bool>(true);
    handle.OnCompleted([observer, live, assetPath](const engine::AssetHandle<T>& done) {
      Ptr result = done.Result();
      engine::AssetHandle<T>(done).Release();  // the subscriber holds the asset from here on
      if (!*live) return;
      *live = false;
      if (done.Status() == engine::AsyncOperationStatus::Succeeded && result) {
        observer->OnNext(result);
        observer->OnCompleted();
      } else {
        LogLoadFailed(assetPath);
        observer->OnError(std::make_exception_ptr(engine::AssetLoadError(
            done.OperationException().empty() ? "the load was released" : done.OperationException())));
      }
    });
    return engine::rx::Disposable::Create([live, handle]() mutable {
      if (!*live) return;
      *live = false;
      handle.Release();
    });
  });
}

}  // namespace Vorn
