// One entry of the loader's bundle list: a requested bundle, its waiting callbacks, its
// dependencies' entries and its reference count.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "framework/assetbundle/asset_bundle_exception.h"

namespace KQ::AssetBundle {

class CustomAssetBundleManifest;

using BundleCompletedDelegate = std::function<void(engine::AssetBundleHandle)>;
using ErrorDelegate = std::function<void(const AssetBundleException&)>;

/// Calls a user callback; what it throws is caught and logged (one error line), so that the
/// loader's own state always moves on.
template <class F, class... Args>
void InvokeSafely(const char* what, const F& callback, Args&&... args);
void LogCallbackFailure(const char* what, const char* reason);

/// Made (as a shared_ptr) by the loader's request step with one reference; lives in the loader's list until its
/// count reaches 0. Main thread only.
class CachedAssetBundleData : public std::enable_shared_from_this<CachedAssetBundleData> {
 public:
  CachedAssetBundleData(std::string assetBundleName, std::vector<std::shared_ptr<CachedAssetBundleData>> dependenciesAssets,
                        BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent,
                        RetryHandlingDelegate retryHandlingEvent);
  CachedAssetBundleData(std::string assetBundleName, BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent,
                        RetryHandlingDelegate retryHandlingEvent);

  const std::string& AssetBundleName() const { return assetBundleName_; }
  std::int32_t ReferenceCount() const { return referenceCount_; }
  const RetryHandlingDelegate& RetryHandlingEvent() const { return retryHandlingEvent_; }
  bool IsStartLoading() const { return isStartLoading_; }
  void SetIsStartLoading(bool value) { isStartLoading_ = value; }
  float Progress() const { return progress_; }
  void SetProgress(float value) { progress_ = value; }
  bool IsError() const { return isError_; }
  bool IsLoadCompleted() const { return static_cast<bool>(assetBundle_); }
  bool IsReleased() const { return referenceCount_ <= 0; }
  const engine::AssetBundleHandle& assetBundle() const { return assetBundle_; }
  const std::vector<std::shared_ptr<CachedAssetBundleData>>& dependenciesAssets() const { return dependenciesAssets_; }
  /// Waiting callbacks (tests and the loader's bookkeeping).
  std::size_t CompletedEventCount() const { return completedEvent_.size(); }
  std::size_t ErrorEventCount() const { return errorEvent_.size(); }

  /// Progress over the bundle and its dependencies, 0..1. Each entry is visited once per call,
  /// so a long chain or a wide shared dependency costs linear time.
  float TotalProgress() const;

  /// A further holder: count + 1; a loaded bundle calls completedEvent before returning.
  void Register(BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent);
  /// Stores the bundle, then calls and clears the completion callbacks; drops the error ones.
  void LoadCompleted(engine::AssetBundleHandle bundle);
  /// Marks failed, calls the error callbacks, clears both.
  void Error(const AssetBundleException& exception);
  /// Gives back one reference (every one when forced); at 0 the dependencies give back theirs and
  /// the bundle is unloaded (its objects too with unloadFlag). Returns the entries released,
  /// dependencies before the entry that held them.
  std::vector<std::shared_ptr<CachedAssetBundleData>> Release(bool unloadFlag, bool isForceRelease);
  /// lower(name) + the configured bundle extension.
  std::string GetFilename(const CustomAssetBundleManifest* manifest) const;

 private:
  void AppendRelease(bool unloadFlag, bool isForceRelease, std::vector<std::shared_ptr<CachedAssetBundleData>>& out);

  std::string assetBundleName_;
  std::vector<std::shared_ptr<CachedAssetBundleData>> dependenciesAssets_;
  std::vector<BundleCompletedDelegate> completedEvent_;
  std::vector<ErrorDelegate> errorEvent_;
  RetryHandlingDelegate retryHandlingEvent_;
  engine::AssetBundleHandle assetBundle_;
  std::int32_t referenceCount_ = 1;
  bool isError_ = false;
  bool isStartLoading_ = false;
  float progress_ = 0.0f;
};

template <class F, class... Args>
void InvokeSafely(const char* what, const F& callback, Args&&... args) {
  if (!callback) return;
  try {
    callback(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    LogCallbackFailure(what, e.what());
  } catch (...) {
    LogCallbackFailure(what, "unknown exception");
  }
}

}  // namespace KQ::AssetBundle
