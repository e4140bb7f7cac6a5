// The live analytics workers, so a reset or the program's exit can stop them all at once.
#pragma once

namespace platform::detail {

/// Something that owns a thread: asked to stop first, joined afterwards.
class Worker {
 public:
  virtual ~Worker() = default;
  /// Must not block; the worker winds down on its own.
  virtual void RequestStop() = 0;
  /// Blocks until the thread is gone; harmless when it already is.
  virtual void Join() = 0;
  /// Lower orders are stopped and joined first (threads that still send before the spools end).
  virtual int StopOrder() const { return 1; }
};

/// Registry calls, main thread or any thread (a mutex guards the list).
void RegisterWorker(Worker* worker);
void UnregisterWorker(Worker* worker);

}  // namespace platform::detail
