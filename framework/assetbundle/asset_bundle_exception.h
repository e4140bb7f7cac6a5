// The asset-bundle system's error object, its kinds, and the retry handler's shape.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace KQ::AssetBundle {

/// Kinds of asset-bundle failure.
enum class ErrorType : std::int32_t {
  None = 0,          ///< never raised: no error
  NotFound = 1,      ///< manifest request failed; bundle network error while some network is there
  Null = 2,          ///< a request produced nothing (no bundle, manifest or asset of that type)
  Timeout = 3,       ///< a bundle download made no progress for the configured time
  NotConnected = 4,  ///< bundle network error while the device has no network
};

/// Never thrown: handed to error callbacks and to the retry handler. Message() is always empty;
/// the kind alone says what failed.
class AssetBundleException : public std::exception {
 public:
  explicit AssetBundleException(ErrorType errorType) : errorType_(errorType) {}
  ErrorType GetErrorType() const { return errorType_; }
  void SetErrorType(ErrorType errorType) { errorType_ = errorType; }
  const std::string& Message() const {
    static const std::string kEmpty;
    return kEmpty;
  }
  const char* what() const noexcept override { return ""; }

 private:
  ErrorType errorType_;
};

/// A retry handler: answers a failed download by calling one of retryEvent, criticalErrorEvent
/// or ignoreEvent, at once or later; the loader's queue waits until it does.
using RetryHandlingDelegate =
    std::function<void(const AssetBundleException& exception, std::function<void()> retryEvent,
                       std::function<void()> criticalErrorEvent, std::function<void()> ignoreEvent)>;

}  // namespace KQ::AssetBundle
