// Task outcomes: publication, continuations and logging of failures nobody observed.
#include "engine/task/detail/task_state.h"

#include "engine/rx/observer.h"
#include "engine/task/cancellation.h"

namespace engine::task::detail {

TaskStateBase::~TaskStateBase() { LogIfUnobserved(); }

void TaskStateBase::LogIfUnobserved() {
  if (status_ != TaskStatus::Faulted || observed_) return;
  observed_ = true;
  rx::detail::LogUnhandled(error_);
}

void TaskStateBase::AddContinuation(std::function<void()> fn) {
  if (IsDone()) {
    fn();
    return;
  }
  continuations_.push_back(std::move(fn));
}

void TaskStateBase::StageException(std::exception_ptr e) {
  if (IsDone() || staged_) return;
  staged_ = true;
  error_ = e;
  try {
    std::rethrow_exception(e);
  } catch (const OperationCanceled&) {
    canceled_ = true;
  } catch (...) {
  }
}

void TaskStateBase::Publish() {
  if (IsDone()) return;
  status_ = !error_ ? TaskStatus::Succeeded : canceled_ ? TaskStatus::Canceled : TaskStatus::Faulted;
  if (forgotten_) LogIfUnobserved();
  auto waiting = std::move(continuations_);
  continuations_.clear();
  for (auto& fn : waiting) {
    // One bad continuation must not leave the others waiting forever.
    try {
      fn();
    } catch (...) {
      rx::detail::LogCurrentException();
    }
  }
}

bool TaskStateBase::TrySetException(std::exception_ptr e) {
  if (IsDone() || staged_) return false;
  StageException(e);
  Publish();
  return true;
}

bool TaskStateBase::TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

void TaskStateBase::ThrowIfFailed() {
  observed_ = true;
  if (error_ && IsDone()) std::rethrow_exception(error_);
}

void TaskStateBase::Forget() {
  forgotten_ = true;
  if (IsDone()) LogIfUnobserved();
}

}  // namespace engine::task::detail
