// Awaiting an addressed load inside a task, with a cancellable wait.
#pragma once

#include <memory>
#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/content/addressed_content.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "engine/task/task_combinators.h"
#include "engine/task/task_completion_source.h"

namespace engine {

/// Thrown into a task that awaited a load which failed; what() is the load's failure.
class AssetLoadError : public EngineError {
 public:
  using EngineError::EngineError;
};

/// A task that finishes with the handle's asset once it loads, or fails with AssetLoadError.
/// Cancelling the token ends the wait (OperationCanceled); the load goes on and the handle stays
/// the caller's to release. Main thread only.
template <class T>
task::Task<std::shared_ptr<T>> WaitForAsset(const AssetHandle<T>& handle, task::CancellationToken token = {}) {
  task::TaskCompletionSource<std::shared_ptr<T>> source;
  handle.OnCompleted([source](const AssetHandle<T>& done) {
    if (done.Status() == AsyncOperationStatus::Succeeded && done.Result())
      source.TrySetResult(done.Result());
    else
      source.TrySetException(std::make_exception_ptr(
          AssetLoadError(done.OperationException().empty() ? "the asset was released" : done.OperationException())));
  });
  return task::WithCancellation(source.GetTask(), token);
}

}  // namespace engine
