// Cancellation signals for tasks, made from lifetimes (an object's destruction, a scope's end).
#pragma once

#include <functional>

#include "engine/core/errors.h"
#include "engine/core/lifetime.h"
#include "engine/rx/disposable.h"

namespace engine::task {

/// The failure of a cancelled task: awaiting it throws this.
class OperationCanceled : public EngineError {
 public:
  OperationCanceled() : EngineError("The operation was canceled.") {}
};

/// A read-only cancellation signal: cancellation is requested once its lifetime ends. Cheap to
/// copy. A default token is never cancelled. Main thread only.
class CancellationToken {
 public:
  CancellationToken() = default;
  /// Cancelled when lifetime ends.
  explicit CancellationToken(Lifetime lifetime) : lifetime_(std::move(lifetime)) {}
  /// A token that is never cancelled.
  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const { return lifetime_.IsEnded(); }
  /// False for tokens that can never be cancelled.
  bool CanBeCanceled() const { return lifetime_.IsValid(); }
  /// Throws OperationCanceled when cancellation was requested.
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled();
  }
  /// Runs callback when cancellation is requested (at once if it was). Disposing the result
  /// unregisters it.
  rx::Disposable Register(std::function<void()> callback) const;

  const Lifetime& GetLifetime() const { return lifetime_; }

 private:
  Lifetime lifetime_;
};

/// Owns a cancellation signal: Cancel() requests it for every token handed out. Copies share it.
class CancellationTokenSource {
 public:
  CancellationTokenSource() : lifetime_(Lifetime::Create()) {}

  CancellationToken Token() const { return CancellationToken(lifetime_); }
  /// Requests cancellation; idempotent.
  void Cancel() const { lifetime_.End(); }
  bool IsCancellationRequested() const { return lifetime_.IsEnded(); }

 private:
  Lifetime lifetime_;
};

}  // namespace engine::task
