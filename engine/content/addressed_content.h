// Content addressing: assets loaded asynchronously by address, completed on a later frame.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"

namespace engine {

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {
/// Shared state of one load; typed access through AssetHandle<T>.
struct AssetLoadState {
  AssetLoadState() = default;
  AssetLoadState(const AssetLoadState&) = delete;
  AssetLoadState& operator=(const AssetLoadState&) = delete;
  /// Logs a failure that nobody read (Status, OperationException, a completion callback).
  ~AssetLoadState();

  std::string address;
  std::type_index type = typeid(void);
  AsyncOperationStatus status = AsyncOperationStatus::None;
  std::shared_ptr<void> result;
  std::string failure;
  bool released = false;
  bool observed = false;  // someone asked how it ended, or is told by a callback
  long long startFrame = 0;
  std::vector<std::function<void()>> callbacks;
};
}  // namespace detail

/// A pending or finished load. Copies share the load. Release() gives the asset back once; a
/// released handle reads as failed with no result. Main thread only.
template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  explicit AssetHandle(std::shared_ptr<detail::AssetLoadState> s) : state_(std::move(s)) {}

  bool IsValid() const { return state_ && !state_->released; }
  bool IsDone() const { return state_ && state_->status != AsyncOperationStatus::None; }
  /// Reading the status of a finished load counts as handling its failure.
  AsyncOperationStatus Status() const {
    if (!state_) return AsyncOperationStatus::None;
    if (IsDone()) state_->observed = true;
    return state_->status;
  }
  /// The asset once succeeded; null before, on failure and after release.
  std::shared_ptr<T> Result() const {
    if (!IsValid() || state_->status != AsyncOperationStatus::Succeeded) return nullptr;
    return std::static_pointer_cast<T>(state_->result);
  }
  /// Why the load failed ("" otherwise); reading it counts as handling the failure.
  const std::string& OperationException() const {
    static const std::string none;
    if (!state_) return none;
    if (IsDone()) state_->observed = true;
    return state_->failure;
  }
  const std::string& Address() const {
    static const std::string none;
    return state_ ? state_->address : none;
  }
  /// Runs callback when done (at once when already done); the callback is then the one that
  /// handles a failure.
  void OnCompleted(std::function<void(const AssetHandle&)> callback) const {
    if (!state_) return;
    state_->observed = true;
    if (IsDone()) {
      callback(*this);
      return;
    }
    auto self = *this;
    state_->callbacks.push_back([self, callback] { callback(self); });
  }
  void Release();

 private:
  std::shared_ptr<detail::AssetLoadState> state_;
};

/// Loads assets from `<content>/addressables/<address><ext>`. Each asset type registers a reader
/// for its file extension; addresses are relative paths like "Stage/Stage1". Loads complete at the
/// start of a later frame, on the main thread. A failure is reported through the handle (status,
/// OperationException, a failed WaitForAsset task); the engine logs it only when nobody handled
/// it by the time the last handle is dropped. Main thread only.
class AddressedContent {
 public:
  using Reader = std::function<Result<std::shared_ptr<void>>(const std::string& path)>;

  /// Registers how to read assets of type T from files with extension ext (".json", ".wav"): the
  /// asset, or an error that becomes the load's failure. A type may have several extensions; a
  /// load takes the first registered one whose file exists. Registering an extension again
  /// replaces its reader.
  template <class T>
  static void RegisterReader(const std::string& ext, std::function<Result<std::shared_ptr<T>>(const std::string&)> read) {
    RegisterReaderErased(typeid(T), ext, [read](const std::string& p) -> Result<std::shared_ptr<void>> {
      Result<std::shared_ptr<T>> r = read(p);
      if (!r) return r.GetError();
      return std::static_pointer_cast<void>(*r);
    });
  }

  /// Asked before the content folder for every load: gives the asset, or null to let the folder
  /// answer. Set by whoever serves content from elsewhere (downloaded bundles); the engine reset
  /// drops it.
  using Source = std::function<std::shared_ptr<void>(const std::string& address, std::type_index type)>;
  static void SetSource(Source source);

  template <class T>
  static AssetHandle<T> LoadAssetAsync(const std::string& address) {
    return AssetHandle<T>(Start(address, typeid(T)));
  }

  /// Loads started and not yet released (tests of reference keeping).
  static int LiveHandleCount();
  /// Runtime: completes the loads started in earlier frames.
  static void ProcessFrame();
  /// Runtime and tests: forget everything.
  static void Reset();
  /// Registers the built-in readers (templates and JSON documents).
  static void RegisterDefaultReaders();

  static void ReleaseState(detail::AssetLoadState& state);

 private:
  static void RegisterReaderErased(std::type_index type, const std::string& ext, Reader reader);
  static std::shared_ptr<detail::AssetLoadState> Start(const std::string& address, std::type_index type);
};

template <class T>
void AssetHandle<T>::Release() {
  if (state_) AddressedContent::ReleaseState(*state_);
}

}  // namespace engine
