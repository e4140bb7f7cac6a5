// An engine operation that completes on a later frame (scene loads, content loads).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Shared state of a pending operation. Completion callbacks run on the main thread, on a frame
/// after the one that started the operation. Main thread only.
class AsyncOperation {
 public:
  bool IsDone() const { return done_; }
  /// 0..1; 1 once done.
  float Progress() const { return done_ ? 1.0f : progress_; }
  /// Empty on success; the reason otherwise.
  const std::string& GetError() const { return error_; }
  bool Succeeded() const { return done_ && error_.empty(); }

  /// Runs callback when done (at once when already done).
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  /// For the producer: marks done and runs the callbacks.
  void Complete(std::string error = {});
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
